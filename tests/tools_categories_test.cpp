// The categories import draws from what a list carries: areas within a
// country from its locations, platforms and interests from names and
// descriptions, an option for every package enough boards run, and pages
// whose headings follow the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "browser/keyboard.h"
#include "fixtures.h"
#include "tools/composer/category_plan.h"
#include "tools/composer/edition_news.h"
#include "tools/composer/selection_pages.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/place_areas.h"
#include "tools_test_support.h"

namespace bbsdir {
namespace {

namespace fs = std::filesystem;
using tools::CategoryPlan;
using tools::Facet;
using tools::ImportedBoard;

// This gives "COUNTRY / LABEL" with a width of 34 and the location's one member code. It returns
// "" when place_area finds no area, so the table can state a failure as an empty string.
std::string area_of(const std::string& location) {
  const auto area = tools::place_area(location, tools::country_of(location));
  if (!area) return "";
  return tools::area_country_name(area->country) + " / " +
         tools::area_label(area->country, area->area, {area->member_code}, 34);
}

// Postal codes after the state are skipped, and accented spellings are read. Without a country,
// only a state code counts: a spelled-out state name, or a country name such as Georgia, yields
// nothing. "NT" is code for two countries, so it is refused.
TEST(CategoryPlaces, LocationsFindTheAreaTheirStateOrNationIsIn) {
  const struct {
    const char* location;
    const char* area;
  } cases[] = {
      {"Seattle, WA, USA", "United States / Pacific: WA"},
      {"Seattle, Washington, United States", "United States / Pacific: WA"},
      {"Seattle, WA 98101, USA", "United States / Pacific: WA"},
      {"Washington, DC, USA", "United States / South Atlantic: DC"},
      {"New York, NY, USA", "United States / Middle Atlantic: NY"},
      {"Atlanta, Georgia, US", "United States / South Atlantic: GA"},
      {"Perth, WA, Australia", "Australia / Western Australia"},
      {"Hobart, Tasmania, Australia", "Australia / Tasmania"},
      {"St. John's, NL, Canada", "Canada / Atlantic: NL"},
      {"Montr\u00e9al, Qu\u00e9bec, Canada", "Canada / Quebec"},
      {"Toronto, ON M5V 2T6, Canada", "Canada / Ontario"},
      {"Yellowknife, NT, Canada", "Canada / North: NT"},
      {"Glasgow, Scotland", "United Kingdom / Scotland"},
      {"Cardiff, Wales, UK", "United Kingdom / Wales"},
      {"Belfast, Northern Ireland", "United Kingdom / Northern Ireland"},
      // Where the list does not say the state or nation, or the country has no areas.
      {"Leeds, , UK", ""},
      {"Springfield, , USA", ""},
      // "City, ST" is the North American way: the code is the state's.
      {"Seattle, WA", "United States / Pacific: WA"},
      {"Los Angeles, CA", "United States / Pacific: CA"},
      {"Seattle, WA 98101", "United States / Pacific: WA"},
      {"Toronto, ON", "Canada / Ontario"},
      {"Sydney, NSW", "Australia / New South Wales"},
      {"Darwin, NT", ""},  // Canada's or Australia's
      {"Seattle, Washington", ""},
      {"Helsinki, , Finland", ""},
      {"Tbilisi, Georgia", ""},
      {"", ""},
  };
  // Streaming the location names the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(area_of(c.location), c.area) << c.location;
}

// Duplicate codes merge and the result is sorted: VA, FL, VA gives "FL VA". With nine codes,
// "South Atlantic: " is 16 characters and the codes are 9 × 2 + 8 spaces = 26, 42 in all, which is
// over 34. The label then falls back to the 26 characters of codes alone.
TEST(CategoryPlaces, AnAreaLabelNamesTheStatesFoundAndFallsBackToThemAlone) {
  // South Atlantic is the fifth US area.
  EXPECT_EQ(tools::area_label(0, 4, {"VA", "FL", "VA"}, 34), "South Atlantic: FL VA");
  EXPECT_EQ(tools::area_label(0, 4, {"DC", "DE", "FL", "GA", "MD", "NC", "SC", "VA", "WV"}, 34),
            "DC DE FL GA MD NC SC VA WV");
}

// The description is set only when it is given, so the other boards carry no description line at
// all.
tools::Board board_named(const std::string& name, const std::string& description = "",
                         const std::string& software = "") {
  tools::Board board;
  board.name = name;
  if (!description.empty()) board.description = {description};
  board.software = software;
  return board;
}

// This uses the default layout's keyword lists. The empty first field of the context leaves no
// date in play.
std::vector<std::string> topics_of(const tools::Board& board, Facet facet) {
  const tools::CategoryLayout layout = tools::default_layout();
  const tools::FacetContext context{"", layout.interests, layout.platforms};
  return tools::facet_values(ImportedBoard{board, "", 0}, facet, context);
}

using Labels = std::vector<std::string>;

// Matching is by whole words. A platform name inside a longer word ("Matariki") or a model with an
// extra digit ("C640") gives nothing, and so does one word of a platform's name standing alone
// (the New York row). The software field counts as well. A board naming two platforms gets both,
// but not in the order its words appear.
TEST(CategoryKeywords, PlatformsAreWholeWordsOfNameDescriptionOrSoftware) {
  const struct {
    tools::Board board;
    Labels platforms;
  } cases[] = {
      {board_named("Atari Haven"), {"Atari"}},
      {board_named("Matariki Nights", "Celebrating Matariki in Aotearoa"), {}},
      {board_named("The Basement", "C64 and C128 warez-free scene"), {"Commodore"}},
      {board_named("C640 Router Talk"), {}},
      {board_named("Dark Domain", "", "AmiExpress 5.6"), {"Amiga"}},
      {board_named("Petscii Palace", "", "Color 64 v8"), {"Commodore"}},
      {board_named("Big Apple BBS", "New York's own"), {}},
      {board_named("Slot Seven", "For Apple //e and IIgs owners"), {"Apple II"}},
      {board_named("Model 100", "TRS-80 and CoCo users"), {"TRS-80 and CoCo"}},
      {board_named("Zilog Zone", "CP/M software archive"), {"CP/M"}},
      {board_named("Mac & Amiga Exchange", "Macintosh and Amiga files"), {"Amiga", "Macintosh"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(topics_of(c.board, Facet::kPlatforms), c.platforms) << c.board.name;
}

// One phrase can give two interests, as "Door Games" does. A keyword can imply an interest whose
// label does not appear, as the Red Dragon row shows. A word alone ("Ham") or inside another
// ("Newsstand") gives none.
TEST(CategoryKeywords, InterestsAreWholeWordsOfNameAndDescription) {
  const struct {
    tools::Board board;
    Labels interests;
  } cases[] = {
      {board_named("Door Games Galore"), {"Door games", "Games"}},
      {board_named("Middle Earth", "A Lord of the Rings fan club"), {}},
      {board_named("Red Dragon Inn", "Legend of the Red Dragon every day"), {"Door games"}},
      {board_named("Ham and Eggs Cafe"), {}},
      {board_named("Packet Station", "Amateur radio operators welcome"), {"Amateur radio"}},
      {board_named("Blocktronics Gallery", "ANSI art and ASCII art"), {"ANSI art"}},
      {board_named("Newsstand"), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(topics_of(c.board, Facet::kInterests), c.interests) << c.board.name;
}

// The family drops version numbers but keeps model numbers such as 64 and 128. Software keys
// ignore case and a trailing "BBS", so both spellings meet; region keys do not, which the
// EXPECT_NE checks.
TEST(CategorySoftware, FamiliesKeepModelNumbersAndMeetWithoutBbs) {
  EXPECT_EQ(tools::software_family("Color 64 v8.1"), "Color 64");
  EXPECT_EQ(tools::software_family("C-Net 128 v6"), "C-Net 128");
  EXPECT_EQ(tools::software_family("Mystic BBS v1.12 A48"), "Mystic BBS");
  EXPECT_EQ(tools::value_key(Facet::kSoftware, "Mystic BBS"),
            tools::value_key(Facet::kSoftware, "mystic"));
  EXPECT_NE(tools::value_key(Facet::kRegion, "Mystic BBS"),
            tools::value_key(Facet::kRegion, "mystic"));
}

// Boards running the packages named by `runs`: {"Synchronet", 3} gives three.
std::vector<ImportedBoard> boards_running(const std::vector<std::pair<std::string, int>>& runs) {
  // Each board has no description, so its software field is the only source of its facets.
  std::vector<ImportedBoard> boards;
  for (const auto& [software, count] : runs)
    for (int i = 0; i < count; ++i)
      boards.push_back(
          {board_named(software + " board " + std::to_string(i), "", software), "", 0});
  return boards;
}

// The labels of the options and their board counts, in plan order.
struct PlannedGroup {
  Labels labels;
  std::vector<int> boards;
};

// This joins every group of the facet into one list, so a facet spread over several groups reads
// as a single run of options.
PlannedGroup group_of(const CategoryPlan& plan, Facet facet) {
  PlannedGroup found;
  for (const tools::CategoryGroup& group : plan.groups)
    if (group.facet == facet)
      for (const tools::CategoryOption& option : group.options) {
        found.labels.push_back(option.label);
        found.boards.push_back(option.boards);
      }
  return found;
}

// The layout text is parsed under the name "layout", which becomes the prefix of every diagnostic.
// An empty text gives the default layout, as the tests that pass "" rely on.
CategoryPlan plan_of(const std::vector<ImportedBoard>& boards, const std::string& layout_text,
                     tools::Diagnostics& diagnostics) {
  const auto layout = tools::parse_layout(layout_text, "layout", diagnostics);
  EXPECT_TRUE(layout);
  const tools::FacetContext context{"2026-12-01", layout->interests, layout->platforms};
  return tools::plan_categories(boards, *layout, context, diagnostics);
}

// This formats every diagnostic, not just warnings, so an unexpected error would also show up in
// the comparison.
std::vector<std::string> warnings_of(const tools::Diagnostics& diagnostics) {
  std::vector<std::string> warnings;
  for (const tools::Diagnostic& found : diagnostics.all())
    warnings.push_back(tools::format_diagnostic(found));
  return warnings;
}

// Case 1: two version strings of one family merge (3 + 1 = 4). The three single boards form Other
// with 3, which is no more than the largest, 6. Case 2: the largest is 2, and five singles in
// Other would be 5. Singles are named until Other holds 2, so D and E stay in it. Case 3: one
// single left over is named instead of being called Other. Case 4: a two-line group holds A to D,
// and no Other larger than 2 is made, which costs one warning. Case 5: a whole page fits all ten
// packages.
TEST(CategorySoftware, EnoughBoardsGiveAnOptionAndOtherNeverOutgrowsTheLargest) {
  const struct {
    const char* name;
    const char* layout;
    std::vector<std::pair<std::string, int>> runs;
    Labels labels;
    std::vector<int> boards;
    std::size_t warnings;
  } cases[] = {
      {"single boards share Other",
       "",
       {{"Synchronet", 6},
        {"Mystic BBS v1.12", 3},
        {"Mystic 1.10", 1},
        {"WWIV", 2},
        {"A", 1},
        {"B", 1},
        {"C", 1}},
       {"Synchronet", "Mystic BBS", "WWIV", "Other software"},
       {6, 4, 2, 3},
       0},
      {"single boards are named while Other would outgrow the largest",
       "",
       {{"Synchronet", 2}, {"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}},
       {"Synchronet", "A", "B", "C", "Other software"},
       {2, 1, 1, 1, 2},
       0},
      {"a last single package is named, not called Other",
       "",
       {{"Synchronet", 3}, {"Mystic", 1}},
       {"Synchronet", "Mystic"},
       {3, 1},
       0},
      {"a group too small leaves no Other larger than the largest",
       "group 0 none\ngroup 2 software\n",
       {{"A", 2}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}},
       {"A", "B", "C", "D"},
       {2, 1, 1, 1},
       1},
      {"a page offers far more",
       "group 0 none\npage 1 software\n",
       {{"A", 2},
        {"B", 2},
        {"C", 2},
        {"D", 2},
        {"E", 2},
        {"F", 2},
        {"G", 2},
        {"H", 2},
        {"I", 2},
        {"J", 2}},
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       0},
  };
  for (const auto& c : cases) {
    // Fresh diagnostics per case keep the warning counts apart.
    tools::Diagnostics diagnostics;
    const CategoryPlan plan = plan_of(boards_running(c.runs), c.layout, diagnostics);
    const PlannedGroup software = group_of(plan, Facet::kSoftware);
    EXPECT_EQ(software.labels, c.labels) << c.name;
    EXPECT_EQ(software.boards, c.boards) << c.name;
    EXPECT_EQ(diagnostics.warnings(), static_cast<int>(c.warnings)) << c.name;
  }
}

TEST(CategoryLayoutRules, ARuleThatOffersNothingIsAWarningNamingIt) {
  std::vector<ImportedBoard> boards = boards_running({{"Synchronet", 2}});
  boards[0].board.networks = {"FidoNet"};
  tools::Diagnostics diagnostics;
  plan_of(boards,
          "page 1 networks keep FidoNet, NoSuchNet\n"
          "page 1 fee\n"
          "page 2 interests\n"
          "interest Lighthouses = lighthouse, beacon\n"
          "group 0 software keep Synchronet\n"
          "platform Sharp = x68000\n",
          diagnostics);
  EXPECT_EQ(warnings_of(diagnostics),
            (std::vector<std::string>{
                "layout:1: warning: keep \"NoSuchNet\": no board has this value",
                "layout:2: warning: facet \"fee\" matches no board: the rule offers nothing",
                "layout:3: warning: facet \"interests\" matches no board: the rule offers nothing",
                "layout:4: warning: interest \"Lighthouses\" matches no board",
                // Though no page shows platforms.
                "layout:6: warning: platform \"Sharp\" matches no board",
            }));
}

// This returns the page's source text (text, option and --options-- lines), not a drawn screen.
std::string page_text(const CategoryPlan& plan, int page) {
  return tools::render_selection_page(page, plan);
}

// Page indexes count from 0, while the headings count from 1. Page 1's heading sits at column 23,
// row 2, and states the matching rule. A page holding two facets joins them with "and".
TEST(CategoryPages, HeadingsFollowTheLayoutAndPageOneStatesItsRule) {
  std::vector<ImportedBoard> boards = boards_running({{"Synchronet", 2}, {"Mystic", 2}});
  boards[0].board.networks = {"FidoNet"};
  boards[1].board.description = {"Door games"};
  tools::Diagnostics diagnostics;
  const CategoryPlan plan = plan_of(
      boards, "group 0 none\npage 1 software\npage 2 networks\npage 2 interests\n", diagnostics);
  EXPECT_NE(page_text(plan, 0).find("text 23 2 Page 1 of 3 \u00b7 any choice in a group\n"),
            std::string::npos)
      << page_text(plan, 0);
  EXPECT_NE(page_text(plan, 0).find("A board must match every group used\n"), std::string::npos);
  EXPECT_NE(page_text(plan, 1).find(" Page 2 of 3 \u00b7 software\n"), std::string::npos)
      << page_text(plan, 1);
  EXPECT_EQ(page_text(plan, 1).find("networks"), std::string::npos);
  EXPECT_NE(page_text(plan, 2).find(" Page 3 of 3 \u00b7 networks and interests\n"),
            std::string::npos)
      << page_text(plan, 2);
  EXPECT_NE(page_text(plan, 2).find("\u2500\u2500 Networks \u2500\u2500"), std::string::npos);
  EXPECT_NE(page_text(plan, 2).find("\u2500\u2500 Interests \u2500\u2500"), std::string::npos);
}

// The default layout puts places and networks on page 2. Neither finds anything here, so platforms
// move up from page 3. "text 5 4" puts the heading at row 4, and "option 5 1" puts the option at
// row 5 with value 1.
TEST(CategoryPages, PageTwoIsNotLeftEmptyWhilePageThreeHoldsTwoFacets) {
  // No locations and no networks: page 2's own facets find nothing.
  std::vector<ImportedBoard> boards = boards_running({{"Synchronet", 2}});
  boards[0].board.description = {"Amiga door games"};
  tools::Diagnostics diagnostics;
  const CategoryPlan plan = plan_of(boards, "", diagnostics);
  EXPECT_NE(page_text(plan, 1).find("Page 2 of 3 \u00b7 platforms\n"), std::string::npos)
      << page_text(plan, 1);
  // A heading and its one option, one under the other.
  EXPECT_NE(page_text(plan, 1).find("text 5 4 \u2500\u2500 Platforms \u2500\u2500\n"),
            std::string::npos);
  EXPECT_NE(page_text(plan, 1).find("option 5 1 Amiga\n"), std::string::npos);
  EXPECT_NE(page_text(plan, 2).find(" Door games\n"), std::string::npos) << page_text(plan, 2);
  EXPECT_EQ(diagnostics.warnings(), 0);

  // A page the layout file empties on purpose stays empty.
  tools::Diagnostics told;
  // An explicit "page 1 none" is taken as meant: the page keeps the placeholder rather than being
  // filled.
  const CategoryPlan kept = plan_of(boards, "page 1 none\n", told);
  EXPECT_NE(page_text(kept, 1).find("(nothing to choose here)"), std::string::npos);
}

// The most common country, with 3 boards, takes the one-option region group on page 0. Place
// options merge the states of an area, so OR and WA give one Pacific option with 2 boards.
// Countries without areas follow as options of their own.
TEST(CategoryPages, AreasGoUnderTheirCountryAndOtherCountriesFollow) {
  const std::vector<std::pair<std::string, std::string>> places = {
      {"Seattle, WA, USA", "United States"}, {"Portland, OR, USA", "United States"},
      {"Austin, TX, USA", "United States"},  {"Toronto, ON, Canada", "Canada"},
      {"Helsinki, , Finland", "Finland"},    {"Oslo, , Norway", "Norway"},
  };
  std::vector<ImportedBoard> boards;
  for (const auto& [location, country] : places) {
    tools::Board board = board_named(location);
    board.location = location;
    board.country = country;
    boards.push_back({board, "", 0});
  }
  tools::Diagnostics diagnostics;
  // Page 0 has room for one country: the others are on page 2.
  const CategoryPlan plan = plan_of(boards, "group 5 none\ngroup 1 region\n", diagnostics);
  const std::string page = page_text(plan, 1);
  for (const char* expected :
       {"\u2500\u2500 United States \u2500\u2500", "\u2500\u2500 Canada \u2500\u2500",
        "\u2500\u2500 More countries \u2500\u2500"})
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  const PlannedGroup offered = group_of(plan, Facet::kPlace);
  EXPECT_EQ(offered.labels,
            (Labels{"West South Central: TX", "Pacific: OR WA", "Ontario", "Finland", "Norway"}));
  EXPECT_EQ(offered.boards, (std::vector<int>{1, 2, 1, 1, 1}));
  EXPECT_EQ(group_of(plan, Facet::kRegion).labels, (Labels{"United States"}));
}

// With 40 countries of one board each, the country list ends in an "All other countries" catch-all
// rather than taking every row, so all three networks still get options.
TEST(CategoryPages, ManyCountriesLeaveTheNetworksBelowThemSomeRoom) {
  std::vector<ImportedBoard> boards;
  for (int i = 0; i < 40; ++i) {
    tools::Board board = board_named("Board " + std::to_string(i));
    board.country = "Country " + std::to_string(i);
    if (i < 3) board.networks = {"Net" + std::to_string(i)};
    boards.push_back({board, "", 0});
  }
  tools::Diagnostics diagnostics;
  const CategoryPlan plan = plan_of(boards, "", diagnostics);
  EXPECT_EQ(group_of(plan, Facet::kNetworks).labels, (Labels{"Net0", "Net1", "Net2"}));
  const PlannedGroup countries = group_of(plan, Facet::kPlace);
  ASSERT_FALSE(countries.labels.empty());
  EXPECT_EQ(countries.labels.back(), "All other countries");
}

// Where each heading and option of a rendered page lands: "COLUMN ROW" (0
// or 1 for the column), one a line item.
std::vector<std::pair<int, int>> places_on(const std::string& page) {
  std::vector<std::pair<int, int>> places;
  std::istringstream lines(page);
  std::string line;
  int section = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    int first = 0, second = 0;
    words >> kind;
    if (kind == "--options--") ++section;
    if (kind == "text" && words >> first >> second && second >= 4)
      places.emplace_back(first >= 40 ? 1 : 0, second);
    if (kind == "option" && words >> first) places.emplace_back(section - 1, first);
  }
  return places;
}

// The lists give 51 US entries (50 states and DC), 6 Canadian, 8 Australian, 3 UK nations and 40
// countries without areas. Together they fill page 2 to test that its rows and the news option
// still fit.
TEST(CategoryPages, AFullPageOfAreasFitsItsRowsWithTheNewsOption) {
  const char* const states[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA",
                                "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA",
                                "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY",
                                "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
                                "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
  std::vector<std::string> locations;
  for (const char* state : states)
    locations.push_back(std::string("Town, ") + state + ", USA");
  for (const char* province : {"NB", "QC", "ON", "MB", "BC", "YT"})
    locations.push_back(std::string("Town, ") + province + ", Canada");
  for (const char* state : {"NSW", "VIC", "QLD", "SA", "WA", "TAS", "NT", "ACT"})
    locations.push_back(std::string("Town, ") + state + ", Australia");
  for (const char* nation : {"England", "Scotland", "Wales"})
    locations.push_back(std::string("Town, ") + nation);
  for (int i = 0; i < 40; ++i)
    locations.push_back("Town, , Country " + std::to_string(i));
  std::vector<ImportedBoard> boards;
  for (const std::string& location : locations) {
    tools::Board board = board_named(location);
    board.location = location;
    board.country = tools::country_of(location);
    // Cycling boards.size() % 9 spreads the boards over Net0 to Net8.
    board.networks = {"Net" + std::to_string(boards.size() % 9)};
    boards.push_back({board, "", 0});
  }
  tools::Diagnostics diagnostics;
  CategoryPlan plan = plan_of(boards, "", diagnostics);
  tools::EditionNews news;
  // Every board is marked new, so add_news_option has boards for its option.
  news.is_new.assign(boards.size(), true);
  news.new_boards = static_cast<int>(boards.size());
  tools::add_news_option(plan, news, diagnostics);
  const std::string page = page_text(plan, 1);
  const std::vector<std::pair<int, int>> placed = places_on(page);
  // Every area and a heading a country, the news and its heading, some countries.
  EXPECT_GE(placed.size(), 30u) << page;
  std::set<std::pair<int, int>> taken;
  for (const auto& [column, row] : placed) {
    EXPECT_GE(row, tools::kFirstPageRow) << page;
    EXPECT_LE(row, tools::kLastPageRow) << page;
    // insert returns false in .second when the cell is already taken, which means two items
    // overlap.
    EXPECT_TRUE(taken.insert({column, row}).second) << column << " " << row << "\n" << page;
  }
  EXPECT_NE(page.find("New this edition"), std::string::npos);
  // Five Pacific codes still fit the area label within the width.
  EXPECT_NE(page.find("Pacific: AK CA HI OR WA"), std::string::npos);
}

// This puts the "import" command in front of the caller's arguments.
testing::ToolRun import(const std::vector<std::string>& args) {
  std::vector<std::string> all{"import"};
  all.insert(all.end(), args.begin(), args.end());
  return testing::run_tool(all);
}

// The five CSV rows cover three US areas, a Canadian province and a country without areas. Their
// software fields produce the platform options, and --build turns the imported source straight
// into browsable data.
TEST(CategoryImport, AnImportedListOffersAreasPlatformsAndInterests) {
  testing::TempDataDir dir;
  const fs::path list = dir.path() / "guide.csv";
  std::ofstream(list)
      << "bbsName,TelnetAddress,bbsPort,location,software\n"
         "Emerald Sound,emerald.example.org,23,\"Seattle, WA, USA\",Synchronet 3.20\n"
         "Rose City Amiga,rose.example.org,23,\"Portland, OR, USA\",AmiExpress 5.6\n"
         "Lone Star Doors,lonestar.example.org,23,\"Austin, TX, USA\",Mystic BBS v1.12\n"
         "Maple Leaf C64,maple.example.org,23,\"Toronto, ON, Canada\",Color 64 v8\n"
         "Northern Lights,aurora.example.org,23,\"Helsinki, , Finland\",Synchronet 3.19\n";
  const fs::path data = dir.path() / "data";
  const auto run = import({list.string(), (dir.path() / "src").string(), "--build", data.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("page 2 (place: United States)\n"), std::string::npos) << run.out;

  // The reader after Seattle: page 2 shows the area holding Washington.
  const HeadlessRun browse = testing::run_after_intro(data, testing::KeyScript()
                                                                .key('s')
                                                                .key(testing::keys::kPgDn)
                                                                .key(testing::keys::kPgDn)
                                                                .key(kEnter)
                                                                .key(kEsc));
  // The intro, the menu, then the three pages.
  ASSERT_GE(browse.waits.size(), 5u);
  const Frame& page2 = browse.waits[3];
  const Frame& page3 = browse.waits[4];
  std::string shown2, shown3;
  // Rows 1 to 25 are trimmed and joined with newlines, so that expected text can be found anywhere
  // on the screen.
  for (int row = 1; row <= 25; ++row) {
    shown2 += testing::trimmed_row(page2, row) + "\n";
    shown3 += testing::trimmed_row(page3, row) + "\n";
  }
  for (const char* expected :
       {"Page 2 of 3 \u00b7 places", "\u2500\u2500 United States \u2500\u2500", "Pacific: OR WA",
        "West South Central: TX", "\u2500\u2500 Canada \u2500\u2500", "Ontario"})
    EXPECT_NE(shown2.find(expected), std::string::npos) << expected << "\n" << shown2;
  for (const char* expected :
       {"Page 3 of 3 \u00b7 platforms and interests", "Amiga", "Commodore", "Door games"})
    EXPECT_NE(shown3.find(expected), std::string::npos) << expected << "\n" << shown3;
}

}  // namespace
}  // namespace bbsdir

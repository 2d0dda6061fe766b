/*
 * Builds the whole source tree of an imported directory in memory from boards already in menu
 * order. Each board's text is first fitted to what the PC screen can show by one shared
 * Cp437Fitter, and the fitted copies feed the menu names, detail names, detail screens and board
 * list. The boards.json listing keeps the original text, with only the menu name, detail name and
 * news flag added. The category plan, including the optional news option, is settled before any
 * board line is written because the lines name its options. The fitter's tallies are read into the
 * summary only after every board has passed through it.
 */
#include "tools/composer/directory_tree.h"

#include <algorithm>
#include <map>
#include <set>

#include "console/utf8.h"
#include "formats/data_names.h"
#include "tools/compiler/board_list.h"
#include "tools/compiler/categories.h"
#include "tools/compiler/source_text.h"
#include "tools/composer/category_plan.h"
#include "tools/composer/detail_screen.h"
#include "tools/composer/directory_screens.h"
#include "tools/composer/name_shortening.h"
#include "tools/composer/selection_pages.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/last_check.h"
#include "tools/listing/listing_json.h"

namespace bbsdir::tools {

namespace {

// Every text field of `board` as the PC screen can show it.
Board fitted(const Board& board, Cp437Fitter& fitter) {
  // The copy is what the screens show; the caller's board stays untouched for boards.json. Every
  // field goes through the same fitter, so its replacement tally covers all boards.
  Board out = board;
  for (std::string* field :
       {&out.name, &out.web, &out.location, &out.country, &out.software, &out.sysop,
        &out.new_user_login, &out.first_online, &out.updated, &out.verified})
    *field = fitter.fit(*field);
  for (Service& service : out.services) {
    service.address = fitter.fit(service.address);
    ServiceCheck& check = service.check;
    for (std::string* field :
         {&check.checked, &check.outcome, &check.error, &check.last_answered, &check.software})
      *field = fitter.fit(*field);
  }
  for (std::string& network : out.networks)
    network = fitter.fit(network);
  for (std::string& line : out.description)
    line = fitter.fit(line);
  return out;
}

// The base is cut to 40 bytes, then numbered on a clash: two boards whose base is "abc" get "abc"
// and then "abc-2". A suffix can take the result past 40. `taken` is shared across the whole tree,
// so every detail name is distinct.
std::string unique_detail_name(const std::string& name, std::set<std::string>& taken) {
  const std::string base = detail_name_for(name).substr(0, 40);
  std::string candidate = base;
  for (int n = 2; !taken.insert(candidate).second; ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

// How boards.txt names each option: its label where no other label on the
// three pages is known by the same name when the tree is built, else "pN:B".
std::map<std::pair<int, int>, std::string> category_names(const CategoryPlan& plan) {
  // Labels are compared as category_label_key sees their CP437 form, so two labels that differ
  // only in what that key drops count as one name.
  const auto key = [](const CategoryOption& option) {
    return category_label_key(to_cp437(option.label));
  };
  std::map<std::string, int> uses;
  for (const CategoryGroup& group : plan.groups)
    for (const CategoryOption& option : group.options)
      ++uses[key(option)];
  std::map<std::pair<int, int>, std::string> names;
  for (const CategoryGroup& group : plan.groups)
    for (const CategoryOption& option : group.options) {
      // An option whose label is also used elsewhere, on any page, is named by its position
      // instead. For example, two options labelled "Other" on pages 1 and 2 become "p1:5" and
      // "p2:3" when their bits are 5 and 3.
      const bool unique = uses[key(option)] == 1;
      // The encoder is told about "|" and ",", the characters that separate this line's fields and
      // its list of categories.
      names[{option.page, option.bit}] =
          unique ? encode_source_string(SourceString{to_cp437(option.label), true, false},
                                        EncodeContext{"|,", true, true, false})
                 : "p" + std::to_string(option.page) + ":" + std::to_string(option.bit);
    }
  return names;
}

std::string board_line(const std::string& detail, const std::string& menu_name,
                       const std::array<std::uint32_t, 3>& bits,
                       const std::map<std::pair<int, int>, std::string>& names) {
  std::string line = detail + " | " +
                     encode_source_string(SourceString{to_cp437(menu_name), true, false},
                                          EncodeContext{"|", true, true, true}) +
                     " |";
  // The first name follows "|" after a space, and later ones after ", ". A board with no bits set
  // ends at "NAME |". Names come in page order, then bit order. names.at throws std::out_of_range
  // for a set bit that has no option in the plan.
  const char* separator = " ";
  for (int page = 0; page < 3; ++page)
    for (int bit = 0; bit < 32; ++bit)
      if ((bits[page] >> bit) & 1u) {
        line += separator + names.at({page, bit});
        separator = ", ";
      }
  return line + "\n";
}

// Every board's menu name, each its own; a name changed to tell two boards
// apart is reported.
std::vector<MenuName> menu_names_of(const std::vector<ImportedBoard>& boards,
                                    const std::vector<Board>& screen_boards,
                                    Diagnostics& diagnostics) {
  std::vector<std::string> names;
  for (const Board& board : screen_boards)
    names.push_back(board.name);
  // The names are taken from the fitted text, so uniqueness holds for what the menu shows.
  // `boards` and `screen_boards` must share order and length, since same_as indexes `boards`.
  std::vector<MenuName> menu = unique_menu_names(names);
  for (std::size_t i = 0; i < menu.size(); ++i)
    if (menu[i].same_as != std::string::npos)
      diagnostics.warning(boards[i].where, "the menu name \"" + menu[i].would_be +
                                               "\" would be the same as for " +
                                               boards[menu[i].same_as].where +
                                               "; this board's is \"" + menu[i].name + "\"");
  return menu;
}

}  // namespace

std::string edition_of(const std::vector<ImportedBoard>& boards) {
  std::string newest;
  for (const ImportedBoard& board : boards)
    newest = std::max({newest, board.board.updated, board.board.verified});
  return newest;
}

SourceTree compose_tree(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                        const std::string& edition, Diagnostics& diagnostics,
                        ImportSummary& summary, const EditionNews* news, const std::string& title) {
  SourceTree tree;
  Cp437Fitter fitter;
  FacetContext context{edition, layout.interests, layout.platforms};
  // The news option is added to the plan before category_names runs, so the board lines can name
  // it too.
  summary.categories = plan_categories(boards, layout, context, diagnostics);
  if (news) add_news_option(summary.categories, *news, diagnostics);
  const auto names = category_names(summary.categories);

  Listing listing;
  listing.edition = edition;
  listing.title = title;
  if (news) listing.gone = news->gone;
  std::string board_list =
      "# Written by bbsdir-data import, one board a line: DETAIL | NAME | CATEGORIES\n"
      "# The structured fields of every board are in boards.json.\n\n";
  std::vector<Board> screen_boards;
  // All boards are fitted before any menu name is chosen, because unique_menu_names needs every
  // name at once.
  for (const ImportedBoard& board : boards)
    screen_boards.push_back(fitted(board.board, fitter));
  const std::vector<MenuName> menu_names = menu_names_of(boards, screen_boards, diagnostics);
  std::set<std::string> details;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const Board& screen_board = screen_boards[i];
    const std::string& menu_name = menu_names[i].name;
    // Only names that were too long count as shortened. A name changed just to tell two boards
    // apart, while it already fit, is reported by menu_names_of instead.
    if (menu_name != screen_board.name && count_characters(screen_board.name) > kMenuNameLength)
      summary.shortened.emplace_back(boards[i].board.name, menu_name);
    const std::string detail = unique_detail_name(screen_board.name, details);
    board_list += board_line(detail, menu_name, summary.categories.board_bits[i], names);
    tree.texts[detail_path(detail)] =
        render_detail_screen(screen_board, boards[i].where, diagnostics);
    // The original board is kept, not the fitted one, so boards.json holds the text as imported
    // while the menu name stays the fitted one.
    Board kept = boards[i].board;
    kept.menu_name = menu_name;
    kept.detail = detail;
    kept.new_this_edition = news && news->is_new[i];
    listing.boards.push_back(std::move(kept));
  }
  tree.texts[std::string(kBoardsPath)] = board_list;
  tree.texts[kListingFileName] = write_listing(listing);
  // The title gets a fitter of its own, so its replacements never show up in summary.replaced.
  DirectoryFacts facts{edition, Cp437Fitter().fit(title), static_cast<int>(boards.size())};
  if (news) {
    facts.new_boards = news->new_boards;
    facts.gone = news->gone;
  }
  // `answered` stays -1 unless at least one board was ever checked. Only then are the boards that
  // answered counted, which can be 0.
  if (std::any_of(boards.begin(), boards.end(),
                  [](const ImportedBoard& board) { return was_checked(board.board); }))
    facts.answered = static_cast<int>(std::count_if(
        boards.begin(), boards.end(),
        [](const ImportedBoard& board) { return answered_at_last_check(board.board); }));
  tree.texts[screen_path(kIntroName)] = render_intro(facts);
  tree.texts[screen_path(kMenuScreenName)] = render_menu_background(facts);
  tree.texts[screen_path(kFarewellScreenName)] = render_farewell(facts);
  tree.texts[screen_path(kSelectionScreenName)] = render_selection_background();
  for (int page = 0; page < kSelectionPages; ++page)
    tree.texts[page_path(page)] = render_selection_page(page, summary.categories);
  // This is read last, after the detail screens and every name have gone through the fitter.
  summary.replaced = fitter.replacements();
  summary.replaced_total = fitter.total();
  return tree;
}

}  // namespace bbsdir::tools

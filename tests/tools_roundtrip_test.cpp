// unpack then build must give back every data directory byte for byte, and
// keep what the readable forms can say readable instead of copying it raw.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "fixtures.h"
#include "formats/scramble.h"
#include "skip_unless_ci.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// A string as the data files store it, line-feed marker and NUL included.
std::string stored(std::string_view text) {
  return store_string(text);
}

// A string stored without its line-feed marker.
std::string stored_bare(std::string_view text) {
  std::string bytes = store_string(text);
  // The marker is the byte before the final NUL, so erasing one byte at size minus 2 removes it
  // and keeps the NUL.
  bytes.erase(bytes.size() - 2, 1);
  return bytes;
}

// A string the file ends inside: scrambled bytes, no NUL.
std::string unterminated(std::string_view text) {
  std::string bytes = store_string(text);
  // Dropping the last two bytes takes off both the marker and the NUL.
  bytes.resize(bytes.size() - 2);
  return bytes;
}

// Eleven strings that make a well-formed page; every parameterised case writes it to all three
// pages before its damage.
std::string valid_page() {
  return stored("5") + stored("2") + stored("Title") + stored("--options--") + stored("3") +
         stored("1") + stored("First") + stored("--options--") + stored("3") + stored("2") +
         stored("Second");
}

struct Case {
  const char* name;
  std::function<void(const TempDataDir&)> damage;  // applied to a basic three-board directory
  std::vector<std::string> raw;                    // the files expected in raw/ afterwards
};

// raw lists the files unpack must keep byte for byte because their readable form cannot say them;
// an empty list means everything stays readable.
const Case kCases[] = {
    {"basic", [](const TempDataDir&) {}, {}},
    {"screen_with_control_bytes_and_escapes",
     [](const TempDataDir& d) {
       // Control bytes, escapes, an empty string, high bytes and surrounding spaces must all
       // survive unpack and build in readable form.
       d.write_raw("intro", stored("line\nbreak\r\x1b[1;33mcolour\t\a\b \\back\\ ") + stored("") +
                                stored("\xB0\xB1\xB2\xDB\x01\x7F\xFF\x80") +
                                stored("  lead and trail  "));
     },
     {}},
    {"strings_without_marker",
     [](const TempDataDir& d) {
       // Two strings without the marker, one of them empty, before a normal one.
       d.write_raw("M1", stored_bare("bare") + stored_bare("") + stored("x"));
     },
     {}},
    {"marker_less_string_ending_in_linefeed_text",
     [](const TempDataDir& d) { d.write_raw("M2", stored_bare("ends in LF\n")); },
     {}},
    {"trailing_partial_string",
     [](const TempDataDir& d) { d.write_raw("M3", stored("whole") + unterminated("cut\n")); },
     {}},
    {"partial_page_string",
     [](const TempDataDir& d) { d.write_raw("select.0", valid_page() + unterminated("7")); },
     {}},
    {"page_items_not_as_meant",
     [](const TempDataDir& d) {
       d.write_raw("select.1",
                   stored(" 7") + stored("+02x") + stored("  spaced text  ") +
                       stored("--options--left") + stored("30") + stored("abc") +
                       stored("off grid") + stored("3") + stored("0") + stored("zero") +
                       stored("3") + stored("4") + stored("same place") + stored("--options--") +
                       stored("--options--third") + stored("5") + stored("8") +
                       stored("a right label much too long to fit") + stored("6") + stored("9"));
     },
     {}},
    {"page_string_over_the_buffer",
     [](const TempDataDir& d) {
       // A 45-byte page string is more than the readable page form holds, so select.2 goes to
       // raw/.
       d.write_raw("select.2", valid_page() + stored(std::string(45, 'x')));
     },
     {"select.2"}},
    {"screen_string_over_the_buffer",
     // The readable form holds it whole: build keeps it with a warning.
     [](const TempDataDir& d) { d.write_raw("intro", stored(std::string(1100, '#'))); },
     {}},
    {"name_with_bytes_after_its_nul",
     [](const TempDataDir& d) {
       std::string bytes = init_with_count(3, numbered_boards(3));
       // Puts a nonzero byte at offset 22, which this case treats as lying after a name's NUL;
       // init then has to go to raw/.
       bytes[2 + 20] = 'Z';
       d.write_raw("init", bytes);
     },
     {"init"}},
    {"name_without_nul",
     [](const TempDataDir& d) {
       std::string bytes = init_with_count(3, numbered_boards(3));
       // Thirty-five N bytes from offset 2 leave that name with no NUL.
       for (int i = 0; i < 35; ++i)
         bytes[2 + i] = 'N';
       d.write_raw("init", bytes);
     },
     {"init"}},
    {"count_beyond_the_records",
     [](const TempDataDir& d) { d.write_raw("init", init_with_count(9, numbered_boards(3))); },
     {"init"}},
    {"negative_count_and_partial_record",
     [](const TempDataDir& d) {
       // A negative count and three stray bytes after the records.
       d.write_raw("init", init_with_count(-2, numbered_boards(3)) + "abc");
     },
     {"init"}},
    {"names_needing_escapes",
     [](const TempDataDir& d) {
       // A bar, commas, a leading hash, a backslash and edge spaces must be escaped in boards.txt
       // yet come back the same, beside an empty name.
       d.write_init({{" Pipe | comma, ", 1, 2, 0x80000000u},
                     {"#hash\\", 0, 0, 0x03FFFFFF},
                     {"", 0xFFFFFFFF, 0, 0}});
     },
     {}},
    {"detail_file_past_the_records",
     [](const TempDataDir& d) { d.write_strings("file0010", {"orphan"}); },
     {"file0010"}},
    {"record_without_its_detail_file", [](const TempDataDir& d) { d.remove("file0001"); }, {}},
    {"empty_files",
     [](const TempDataDir& d) {
       // Empty files must come back empty, neither dropped nor given a string.
       d.write_raw("M1", "");
       d.write_raw("file0002", "");
     },
     {}},
};

// Lets gtest print a case by its name.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

// Unpacks `data`, builds the tree again and compares every data file; the
// names of the files the unpacked tree keeps byte for byte under raw/ go
// into `raw`, sorted.
void round_trip(const TempDataDir& data, std::vector<std::string>& raw) {
  // Unpacks into work/src and builds into work/out, so neither step writes into data.
  TempDataDir work;
  const fs::path source = work.path() / "src", rebuilt = work.path() / "out";
  const ToolRun unpack = run_tool({"unpack", data.path().string(), source.string()});
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  const ToolRun build = run_tool({"build", source.string(), rebuilt.string()});
  ASSERT_EQ(build.status, 0) << build.err;
  // Every data file is compared, so a missing, extra or changed file fails.
  EXPECT_EQ(data_files(rebuilt), data_files(data.path()));
  // raw/ exists only when unpack had to keep files raw.
  if (fs::exists(source / "raw"))
    for (const auto& entry : fs::directory_iterator(source / "raw"))
      raw.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted before comparing.
  std::sort(raw.begin(), raw.end());
}

void expect_round_trip(const TempDataDir& data, const std::vector<std::string>& expected_raw) {
  std::vector<std::string> raw;
  // An ASSERT in round_trip returns only from it; this stops the test before raw is compared.
  ASSERT_NO_FATAL_FAILURE(round_trip(data, raw));
  EXPECT_EQ(raw, expected_raw);
}

TEST_P(RoundTrip, RebuildsTheSameBytes) {
  TempDataDir data;
  write_basic_directory(data, numbered_boards(3));
  // All three pages start well formed, and a case may then overwrite one.
  for (int page = 0; page < 3; ++page)
    data.write_raw("select." + std::to_string(page), valid_page());
  GetParam().damage(data);
  expect_round_trip(data, GetParam().raw);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Directories, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of random bytes (NULs included, so strings of every length and an
// unterminated end) must come back exactly, whatever they hold.
TEST(RoundTripRandom, AnyBytesComeBack) {
  // A fixed seed makes every run see the same bytes.
  std::mt19937 random(20240607);
  const auto random_bytes = [&](std::size_t length) {
    std::string bytes;
    // About one byte in ten is NUL, splitting the file into strings of many lengths.
    std::uniform_int_distribution<int> byte(0, 255), nul(0, 9);
    for (std::size_t i = 0; i < length; ++i)
      bytes.push_back(nul(random) == 0 ? '\0' : static_cast<char>(byte(random)));
    return bytes;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDataDir data;
    write_basic_directory(data, numbered_boards(2));
    for (const char* name :
         {"intro", "M1", "M2", "M3", "file0000", "select.0", "select.1", "select.2"})
      data.write_raw(name, random_bytes(random() % 200));
    std::vector<std::string> raw;
    // Which files go raw is not checked here, only that the bytes come back.
    ASSERT_NO_FATAL_FAILURE(round_trip(data, raw));
  }
}

TEST(RoundTripSample, SampleSourcesComeBackReadable) {
  const char* build = std::getenv("BBSDIR_BUILD");
  // Skipped off CI when the sample data folder has not been built.
  if (!build || !fs::exists(fs::path(build) / "sample" / "init"))
    SKIP_UNLESS_CI("the sample is not built");
  TempDataDir work;
  const fs::path source = work.path() / "src", rebuilt = work.path() / "out";
  ASSERT_EQ(run_tool({"unpack", (fs::path(build) / "sample").string(), source.string()}).status, 0);
  // The sample holds nothing the readable forms cannot say, so no raw/ folder appears.
  EXPECT_FALSE(fs::exists(source / "raw"));
  ASSERT_EQ(run_tool({"build", source.string(), rebuilt.string()}).status, 0);
  EXPECT_EQ(data_files(rebuilt), data_files(fs::path(build) / "sample"));
}

TEST(Unpack, RefusesAFolderThatHoldsFiles) {
  TempDataDir data, source;
  write_basic_directory(data, numbered_boards(1));
  // A file already in the target folder makes unpack refuse.
  source.write_raw("keep.txt", "mine");
  const ToolRun run = run_tool({"unpack", data.path().string(), source.path().string()});
  EXPECT_EQ(run.status, 1);
  // The refusal leaves that file untouched.
  EXPECT_EQ(file_text(source.path() / "keep.txt"), "mine");
}

}  // namespace
}  // namespace bbsdir::testing

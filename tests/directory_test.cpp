// The directory file and the selection rule.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/criteria.h"
#include "formats/init_file.h"

namespace bbsdir {
namespace {

using testing::TempDataDir;

// Criteria masks list page 0, page 1 and page 2, while records list name, page 1, page 2 and page
// 0. Empty criteria match everything. One chosen bit held on page 1 or page 2 is enough there.
// Page 0 bits fall in groups, and each group with a chosen bit needs one of its chosen bits held;
// bit 26 is in no group. Both parts must hold.
TEST(Matches, GroupRule) {
  struct Case {
    const char* name;
    Criteria criteria;
    DirectoryRecord record;
    bool expected;
  } cases[] = {
      {"nothing chosen", {}, {"b", 0, 0, 0}, true},
      {"page 1 bit 2 present", {{0, 0x4, 0}}, {"b", 0x4, 0xFF, 0}, true},
      {"page 1 bit 2 absent", {{0, 0x4, 0}}, {"b", 0x3, 0xFF, 0}, false},
      {"page 2 alone passes pages 1 and 2", {{0, 0x1, 0x1}}, {"b", 0, 0x1, 0}, true},
      {"neither page 1 nor 2", {{0, 0x1, 0x1}}, {"b", 0x2, 0x2, 0}, false},
      {"two choices of group 1, one met", {{0x3, 0, 0}}, {"b", 0, 0, 0x2}, true},
      {"group 1 chosen, only group 2 held", {{0x3, 0, 0}}, {"b", 0, 0, 0x200}, false},
      {"groups 1 and 2 both met", {{0x201, 0, 0}}, {"b", 0, 0, 0x201}, true},
      {"group 2 unmet", {{0x201, 0, 0}}, {"b", 0, 0, 0x1}, false},
      {"bit 26 is in no group", {{0x04000000, 0, 0}}, {"b", 0, 0, 0}, true},
      {"group 6 met", {{0x03F00000, 0, 0}}, {"b", 0, 0, 0x02000000}, true},
      {"group 5 unmet", {{0x00080000, 0, 0}}, {"b", 0, 0, 0x00040000}, false},
      {"page 0 met but pages 1 and 2 not", {{0x1, 0x8, 0}}, {"b", 0x4, 0, 0x1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matches(c.record, c.criteria), c.expected) << c.name;
}

// The count as the file stores it: two bytes, low first. -1 becomes FF FF and 5 becomes 05 00.
std::string count_field(std::int16_t count) {
  const auto n = static_cast<std::uint16_t>(count);
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}

// Uses encode_record, so the fixtures use the same record layout the reader expects.
std::string record_bytes(const DirectoryRecord& record) {
  const auto bytes = encode_record(record);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LoadDirectory, RecordLayoutIsLittleEndian) {
  TempDataDir dir;
  dir.write_init({{"Alpha", 0x01020304, 0x05060708, 0x090A0B0C}});
  const auto table = load_init(DataDirectory(dir.path()));
  ASSERT_TRUE(table);
  ASSERT_EQ(static_cast<int>(table->records.size()), 1);
  EXPECT_EQ(table->records[0].name, "Alpha");
  EXPECT_EQ(table->records[0].page1_bits, 0x01020304u);
  EXPECT_EQ(table->records[0].page2_bits, 0x05060708u);
  EXPECT_EQ(table->records[0].page0_bits, 0x090A0B0Cu);
  const std::string raw = record_bytes(table->records[0]);
  // The page 1 field starts at byte 35, right after the name field, and is stored low byte first,
  // so 0x01020304 reads 04 03 02 01 there.
  EXPECT_EQ(raw.substr(35, 4), std::string("\x04\x03\x02\x01", 4));
}

// The count is a signed 16-bit field. The reader loads the stored count or the whole records
// present, whichever is fewer, but a negative count loads them all. Fewer than two bytes means no
// count and no records. Bytes after the last whole record are reported, not loaded.
TEST(LoadDirectory, CountsTheFileCannotBack) {
  const std::string two = record_bytes({"A", 0, 0, 0}) + record_bytes({"B", 0, 0, 0});
  // What the reader loads, and what it reports finding: the stored count,
  // the whole records present and the bytes left over.
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
    bool has_count;
    int declared;
    int whole;
    std::size_t trailing;
  } cases[] = {
      {"empty file", "", 0, false, 0, 0, 0},
      {"one byte", "\x02", 0, false, 0, 0, 0},
      {"zero", count_field(0) + two, 0, true, 0, 2, 0},
      {"fewer than present", count_field(1) + two, 1, true, 1, 2, 0},
      {"exact", count_field(2) + two, 2, true, 2, 2, 0},
      {"more than present", count_field(5) + two, 2, true, 5, 2, 0},
      {"largest count", count_field(32767) + two, 2, true, 32767, 2, 0},
      {"negative", count_field(-1) + two, 2, true, -1, 2, 0},
      {"partial record dropped", count_field(3) + two + "partial", 2, true, 3, 2, 7},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    dir.write_raw("init", c.bytes);
    const auto loaded = load_init(DataDirectory(dir.path()));
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_EQ(static_cast<int>(loaded->records.size()), c.expected) << c.name;
    EXPECT_EQ(loaded->has_count, c.has_count) << c.name;
    EXPECT_EQ(loaded->declared_count, c.declared) << c.name;
    EXPECT_EQ(loaded->whole_records, c.whole) << c.name;
    EXPECT_EQ(loaded->trailing_bytes, c.trailing) << c.name;
    // The toolkit decodes the same bytes to the same report.
    const InitContents decoded = decode_init(c.bytes);
    EXPECT_EQ(decoded.records.size(), loaded->records.size()) << c.name;
    EXPECT_EQ(decoded.whole_records, loaded->whole_records) << c.name;
    EXPECT_EQ(decoded.trailing_bytes, loaded->trailing_bytes) << c.name;
  }
}

TEST(LoadDirectory, MissingInit) {
  TempDataDir dir;
  // A missing init file gives no table at all, not an empty one.
  EXPECT_FALSE(load_init(DataDirectory(dir.path())));
}

// The name field is 35 bytes. Filled with letters and no NUL, only 34 of them become the name, so
// the field's last byte never joins the name.
TEST(LoadDirectory, NameWithoutItsNulKeeps34Characters) {
  std::string raw = record_bytes({"", 0, 0, 0});
  for (int i = 0; i < 35; ++i)
    raw[i] = static_cast<char>('a' + i % 26);
  TempDataDir dir;
  dir.write_raw("init", count_field(1) + raw);
  const auto table = load_init(DataDirectory(dir.path()));
  ASSERT_EQ(static_cast<int>(table->records.size()), 1);
  EXPECT_EQ(table->records[0].name.size(), 34u);
  EXPECT_EQ(table->records[0].name.substr(0, 3), "abc");
}

}  // namespace
}  // namespace bbsdir

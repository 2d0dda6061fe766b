// The CSV scanner under the list reader: the lenient parts lists rely on,
// where each field comes out, and the line a record and a broken quote are
// named by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/import/csv_records.h"

namespace bbsdir::tools {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies each record's fields into owned strings so whole tables compare with == against a case's
// rows.
Rows rows_of(const CsvTable& table) {
  Rows rows;
  for (const CsvRecord& record : table.records)
    rows.emplace_back(record.fields.begin(), record.fields.end());
  return rows;
}

struct Case {
  const char* name;
  std::string text;
  Rows rows;
  // The line each record starts on, counting from 1.
  std::vector<int> lines;
};

class CsvRecords : public testing::TestWithParam<Case> {};

TEST_P(CsvRecords, ReadAsListsMeanThem) {
  const Case& c = GetParam();
  const CsvTable table = read_csv(c.text);
  // None of these cases leaves a quote open; that path is tested below.
  EXPECT_EQ(table.unclosed_quote_line, 0);
  EXPECT_EQ(rows_of(table), c.rows);
  std::vector<int> lines;
  for (const CsvRecord& record : table.records)
    lines.push_back(record.line);
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvRecords,
    testing::Values(
        Case{"Plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Case{"BlanksTrimmed", " a ,\tb\t\n", {{"a", "b"}}, {1}},
        Case{"EmptyFields", "a,,\n", {{"a", "", ""}}, {1}},
        Case{"CrLfAndNoLastLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Case{"BlankLinesLeftOut", "a\n\n  \nb\n", {{"a"}, {"b"}}, {1, 4}},
        Case{"BlankCrLfLinesAndBlanksAtTheEnd", "a\r\n \t\r\nb\r\n  ", {{"a"}, {"b"}}, {1, 3}},
        Case{"AnEmptyQuotedLineIsBlank", "a\n\"\"\nb\n", {{"a"}, {"b"}}, {1, 3}},
        Case{"QuotedComma", "\"Mystic, BBS\",x\n", {{"Mystic, BBS", "x"}}, {1}},
        Case{"BlanksAroundQuotes", "  \"a, b\"  ,c\n", {{"a, b", "c"}}, {1}},
        Case{"BlanksInsideQuotesTrimmed", "\" a \",b\n", {{"a", "b"}}, {1}},
        Case{"DoubledQuotes", "\"say \"\"hi\"\"\",b\n", {{"say \"hi\"", "b"}}, {1}},
        Case{"OnlyADoubledQuote", "\"\"\"\"\n", {{"\""}}, {1}},
        Case{"TextAfterTheClosingQuoteKept", "\"a\" b,c\n", {{"a b", "c"}}, {1}},
        Case{"LinesInsideQuotesCounted",
             "\"one\ntwo\",x\ny,z\n",
             {{"one\ntwo", "x"}, {"y", "z"}},
             {1, 3}},
        Case{"AQuoteInsidePlainTextIsText", "a\"b,c\n", {{"a\"b", "c"}}, {1}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CsvRecordsBroken, AnUnclosedQuoteNamesTheLineItOpenedOn) {
  for (const std::string text : {"a\nb,\"c\nd\n", "a\nb,\"c\"\"\n"}) {
    const CsvTable table = read_csv(text);
    EXPECT_EQ(table.unclosed_quote_line, 2) << text;
    EXPECT_EQ(table.records.size(), 1u) << text;
  }
}

TEST(CsvRecordsBroken, ReadingStopsAtTheMostRecordsAsked) {
  // The second argument caps the records read, and the first line counts as one, so here "h" and
  // "1" are kept.
  EXPECT_EQ(read_csv("h\n1\n2\n3\n", 2).records.size(), 2u);
}

// The fields a doubled quote rewrote live in the table: they must survive
// the table being moved, and many of them must not disturb each other.
TEST(CsvRecordsBroken, RewrittenFieldsOutliveAMoveOfTheTable) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "\"" + std::to_string(i) + "\"\"\"\n";
  CsvTable table = read_csv(text);
  // Reading the fields through the moved-to table shows each rewritten field still holds its own
  // text.
  const CsvTable moved = std::move(table);
  ASSERT_EQ(moved.records.size(), 200u);
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(moved.records[static_cast<std::size_t>(i)].fields[0], std::to_string(i) + "\"");
}

}  // namespace
}  // namespace bbsdir::tools

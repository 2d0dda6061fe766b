// CSV as BBS lists write it, read by hand because the lists bend RFC 4180 in
// ways the CSV libraries refuse or get wrong: blanks around a quoted field
// ( "Mystic, BBS" ), header names with leading spaces, lines ended by CR LF
// or LF, and the need to name the line a broken quote opened on.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::tools {

struct CsvRecord {
  int line = 0;  // where the record starts, from 1
  // Blanks around each field trimmed. Each is a view of the text read or of
  // the table's own copy, so it lives as long as both.
  std::vector<std::string_view> fields;
};

struct CsvTable {
  std::vector<CsvRecord> records;  // blank lines left out; the header is records[0]
  int unclosed_quote_line = 0;     // non-zero: a quote opened here never closes
  // The fields that are not a slice of the text as written (a doubled quote
  // made one, text after the closing quote kept): a deque never moves what
  // it holds, so the records' views of them stay good.
  std::deque<std::string> rewritten;
};

// Reads at most `most_records` records (the header among them). The table
// views `text`, which must outlive it.
CsvTable read_csv(std::string_view text, std::size_t most_records = SIZE_MAX);

// A header name compared loosely: lower case, without blanks, '_' or '-'.
std::string header_key(std::string_view name);

}  // namespace bbsdir::tools

// CSV as BBS lists write it, read by hand because the lists bend RFC 4180 in
// ways the CSV libraries refuse or get wrong: blanks around a quoted field
// ( "Mystic, BBS" ), header names with leading spaces, lines ended by CR LF
// or LF, and the need to name the line a broken quote opened on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::tools {

struct CsvRecord {
  int line = 0;                     // where the record starts, from 1
  std::vector<std::string> fields;  // blanks around each field trimmed
};

struct CsvTable {
  std::vector<CsvRecord> records;  // blank lines left out; the header is records[0]
  int unclosed_quote_line = 0;     // non-zero: a quote opened here never closes
};

// Reads at most `most_records` records (the header among them).
CsvTable read_csv(std::string_view text, std::size_t most_records = SIZE_MAX);

// A header name compared loosely: lower case, without blanks, '_' or '-'.
std::string header_key(std::string_view name);

}  // namespace bbsdir::tools

#include "tools/import/csv_records.h"

#include <algorithm>
#include <cctype>

namespace bbsdir::tools {

namespace {

std::string trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t end = text.size();
  while (end > 0 && blank(text[end - 1]))
    --end;
  std::size_t start = 0;
  while (start < end && blank(text[start]))
    ++start;
  text.resize(end);
  text.erase(0, start);
  return text;
}

class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {}

  CsvTable run(std::size_t most_records) {
    while (at_ < text_.size() && table_.records.size() < most_records) {
      CsvRecord record = next_record();
      if (table_.unclosed_quote_line) break;
      const bool blank = record.fields.size() == 1 && record.fields[0].empty();
      if (blank) continue;
      if (table_.records.empty()) width_ = record.fields.size();
      table_.records.push_back(std::move(record));
    }
    return std::move(table_);
  }

 private:
  CsvRecord next_record() {
    CsvRecord record;
    record.line = line_;
    // Room for the header's fields, within reason: a header of thousands
    // must not make every row as large.
    record.fields.reserve(std::min<std::size_t>(width_, 64));
    for (;;) {
      record.fields.push_back(next_field());
      if (table_.unclosed_quote_line) return record;
      if (at_ >= text_.size()) return record;
      const char c = text_[at_];
      if (c == ',') {
        ++at_;
        continue;
      }
      end_line();
      return record;
    }
  }

  void end_line() {
    if (text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++line_;
  }

  static bool ends_plain_field(char c) { return c == ',' || c == '\n' || c == '\r'; }

  // One field: blanks, then either a quoted part (quotes doubled inside) or
  // plain text up to the next comma or line end. Text after a closing quote
  // is kept, as a lenient reader would.
  std::string next_field() {
    std::string field;
    std::size_t look = at_;
    while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t'))
      ++look;
    if (look < text_.size() && text_[look] == '"') {
      const int opened = line_;
      at_ = look + 1;
      for (;;) {
        // Whole runs up to the next quote, not byte by byte: a field can
        // hold thousands of bytes.
        const std::size_t quote = std::min(text_.find('"', at_), text_.size());
        const std::string_view run = text_.substr(at_, quote - at_);
        line_ += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
        field.append(run);
        at_ = quote;
        if (at_ >= text_.size()) {
          table_.unclosed_quote_line = opened;
          return field;
        }
        ++at_;
        if (at_ < text_.size() && text_[at_] == '"') {
          field.push_back('"');
          ++at_;
        } else {
          break;
        }
      }
    }
    std::size_t end = at_;
    while (end < text_.size() && !ends_plain_field(text_[end]))
      ++end;
    field.append(text_.substr(at_, end - at_));
    at_ = end;
    return trimmed(std::move(field));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t width_ = 0;  // the header's fields, room made for as many in each record
  CsvTable table_;
};

}  // namespace

CsvTable read_csv(std::string_view text, std::size_t most_records) {
  return CsvScanner(text).run(most_records);
}

std::string header_key(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

}  // namespace bbsdir::tools

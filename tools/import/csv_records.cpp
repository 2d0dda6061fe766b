#include "tools/import/csv_records.h"

#include <cctype>

namespace bbsdir::tools {

namespace {

std::string trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t start = 0, end = text.size();
  while (start < end && blank(text[start]))
    ++start;
  while (end > start && blank(text[end - 1]))
    --end;
  return text.substr(start, end - start);
}

class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {}

  CsvTable run(std::size_t most_records) {
    while (at_ < text_.size() && table_.records.size() < most_records) {
      CsvRecord record = next_record();
      if (table_.unclosed_quote_line) break;
      const bool blank = record.fields.size() == 1 && record.fields[0].empty();
      if (!blank) table_.records.push_back(std::move(record));
    }
    return std::move(table_);
  }

 private:
  CsvRecord next_record() {
    CsvRecord record;
    record.line = line_;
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

  static bool at_line_end(char c) { return c == '\n' || c == '\r'; }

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
        if (at_ >= text_.size()) {
          table_.unclosed_quote_line = opened;
          return field;
        }
        const char c = text_[at_++];
        if (c == '\n') ++line_;
        if (c != '"') {
          field.push_back(c);
        } else if (at_ < text_.size() && text_[at_] == '"') {
          field.push_back('"');
          ++at_;
        } else {
          break;
        }
      }
    }
    while (at_ < text_.size() && text_[at_] != ',' && !at_line_end(text_[at_]))
      field.push_back(text_[at_++]);
    return trimmed(std::move(field));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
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

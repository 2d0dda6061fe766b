#include "tools/import/csv_records.h"

#include <algorithm>
#include <cctype>

namespace bbsdir::tools {

namespace {

bool is_field_blank(char c) {
  return c == ' ' || c == '\t';
}

// Blanks are looked for with a predicate, not find_first_not_of(" \t"):
// that makes a memchr call for every byte it passes.
std::size_t first_not_blank(std::string_view text, std::size_t from) {
  return static_cast<std::size_t>(std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(from),
                                                   text.end(), is_field_blank) -
                                  text.begin());
}

std::string_view trimmed(std::string_view text) {
  const std::size_t start = first_not_blank(text, 0);
  if (start == text.size()) return text.substr(start);  // empty, still within the text
  const auto last = std::find_if_not(text.rbegin(), text.rend(), is_field_blank);
  return text.substr(start, static_cast<std::size_t>(text.rend() - last) - start);
}

// `quoted` with each doubled quote made one.
void append_undoubled(std::string& out, std::string_view quoted) {
  for (std::size_t at = 0; at < quoted.size();) {
    const std::size_t quote = std::min(quoted.find('"', at), quoted.size());
    out.append(quoted.substr(at, quote - at));
    if (quote == quoted.size()) return;
    out.push_back('"');
    at = quote + 2;
  }
}

// Fields are views of the text, not copies: a list of thousands of boards
// has tens of thousands of them, and only a field whose quotes were doubled
// needs bytes of its own.
class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {}

  CsvTable run(std::size_t most_records) {
    while (at_ < text_.size() && table_.records.size() < most_records) {
      if (passed_blank_line()) continue;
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
  // A line of blanks alone, passed without making a record of it.
  bool passed_blank_line() {
    const std::size_t content = first_not_blank(text_, at_);
    if (content < text_.size() && text_[content] != '\r' && text_[content] != '\n') return false;
    at_ = content;
    if (at_ < text_.size()) end_line();
    return true;
  }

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
      if (text_[at_] == ',') {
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

  // One field: blanks, then either a quoted part or plain text up to the
  // next comma or line end.
  std::string_view next_field() {
    const std::size_t look = first_not_blank(text_, at_);
    if (look < text_.size() && text_[look] == '"') return quoted_field(look);
    return trimmed(plain_run());
  }

  // The text from here to the next comma or line end, which is then passed.
  std::string_view plain_run() {
    const auto end = std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(at_), text_.end(),
                                  [](char c) { return c == ',' || c == '\n' || c == '\r'; });
    const std::size_t stop = static_cast<std::size_t>(end - text_.begin());
    const std::string_view run = text_.substr(at_, stop - at_);
    at_ = stop;
    return run;
  }

  // A quoted part (quotes doubled inside, lines allowed), then whatever
  // follows the closing quote up to the next comma or line end, kept as a
  // lenient reader would.
  std::string_view quoted_field(std::size_t open) {
    const std::size_t close = closing_quote(open + 1);
    const std::string_view inside = text_.substr(open + 1, close - open - 1);
    const int opened = line_;
    line_ += static_cast<int>(std::count(inside.begin(), inside.end(), '\n'));
    if (close == text_.size()) {
      table_.unclosed_quote_line = opened;
      at_ = close;
      return inside;
    }
    at_ = close + 1;
    const std::string_view after = plain_run();
    if (inside.find("\"\"") == std::string_view::npos && trimmed(after).empty())
      return trimmed(inside);
    std::string& field = table_.rewritten.emplace_back();
    append_undoubled(field, inside);
    field.append(after);
    return trimmed(field);
  }

  // Where the field opened before `from` closes: the first quote that is not
  // one of a doubled pair; the end of the text if none does.
  std::size_t closing_quote(std::size_t from) const {
    for (;;) {
      const std::size_t quote = text_.find('"', from);
      if (quote == std::string_view::npos) return text_.size();
      if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
        from = quote + 2;
        continue;
      }
      return quote;
    }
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
  key.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

}  // namespace bbsdir::tools

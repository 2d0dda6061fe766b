/*
 * Compiles the readable page form into stored strings and renders stored page files back into it.
 * PageCompiler turns each line into one or three source strings and records each string's line.
 * For text, option and marker lines it also records where their strings start. After the length
 * and \z checks, it stores the bytes, parses the texts again as the browser would, and matches
 * each recorded line with the item that starts at its first string. A line the browser would read
 * differently becomes an error. render_page_file goes the other way. Each item that
 * check_page_items passes gets its own line, and any other is written out as string lines.
 */
#include "tools/compiler/page_source.h"

#include <algorithm>
#include <set>

#include "tools/compiler/compile_text.h"
#include "tools/compiler/fields.h"

namespace bbsdir::tools {

namespace {

// A line that stands for one item: where its strings start and what the
// browser must make of them.
struct StructuredLine {
  int line = 0;
  int first_string = 0;
  PageItemKind kind = PageItemKind::kText;
};

// Used once per file through compile_page_file; it keeps references to `label` and `diagnostics`,
// which must outlive it.
class PageCompiler {
 public:
  PageCompiler(const std::string& label, Diagnostics& diagnostics)
      : label_(label), diagnostics_(diagnostics) {}

  std::optional<CompiledPage> run(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
      compile_line(lines[i], static_cast<int>(i + 1));
    check_strings();
    if (!ok_) return std::nullopt;
    CompiledPage page;
    std::vector<std::string> texts;
    for (const SourceString& value : strings_) {
      page.bytes += stored_bytes(value);
      // Only the last string can be unterminated, so leaving it out keeps item string indices in
      // step with strings_ and string_lines_.
      if (!value.unterminated) texts.push_back(value.bytes);
    }
    page.items = checked_items(texts);
    match_items(page.items);
    check_page_items(page.items, diagnostics_);
    // check_page_items reports without touching ok_, so its errors are found by comparing the
    // error count with the count at construction.
    if (!ok_ || diagnostics_.errors() > errors_before_) return std::nullopt;
    return page;
  }

 private:
  void fail(int line, std::string message) {
    diagnostics_.error(at_line(label_, line), std::move(message));
    ok_ = false;
  }

  bool add_string(std::string_view text, int line) {
    SourceString value;
    std::string error;
    if (!decode_source_string(text, ShownBy::kScreen, value, error)) {
      fail(line, columns_from_line_start(error, current_line_, text));
      return false;
    }
    strings_.push_back(value);
    string_lines_.push_back(line);
    return true;
  }

  void compile_line(std::string_view raw_line, int line) {
    current_line_ = raw_line;
    std::string_view rest = trim_field(raw_line);
    // Leading blanks are trimmed first, so an indented '#' line is still a comment.
    if (rest.empty() || rest.front() == '#') return;
    // A marker is recognised before any keyword is read, so the whole trimmed line becomes its one
    // string.
    if (is_section_marker(rest)) {
      // The item is recorded before its string is added, so first_string is the index that string
      // is about to take.
      structured(line, PageItemKind::kMarker);
      add_string(rest, line);
      return;
    }
    const std::string_view keyword = next_field(rest);
    if (keyword == "string") {
      add_string(rest, line);
    } else if (keyword == "text" || keyword == "option") {
      const bool text = keyword == "text";
      const std::string_view first = next_field(rest);
      const std::string_view second = next_field(rest);
      // Only two fields are required. An empty third field gives an empty label or text.
      if (second.empty())
        return fail(line, text ? "text needs a column and a row before its text"
                               : "option needs a row and a value before its label");
      structured(line, text ? PageItemKind::kText : PageItemKind::kOption);
      // The && chain stops at the first string that fails to decode. ok_ is then false, so run
      // returns before matching the half-added item.
      add_string(first, line) && add_string(second, line) && add_string(rest, line);
    } else {
      fail(line, "unknown line \"" + std::string(keyword) +
                     "\"; expected text, option, --options-- or string");
    }
  }

  void structured(int line, PageItemKind kind) {
    // first_string is the number of strings added so far. For example, after two string lines the
    // next text line starts at string 2.
    structured_.push_back({line, static_cast<int>(strings_.size()), kind});
  }

  void check_strings() {
    for (std::size_t i = 0; i < strings_.size(); ++i) {
      const std::string where = at_line(label_, string_lines_[i]);
      // Pages use the page buffer size rather than the screen buffer, and an over-long string is
      // an error here, not a warning.
      ok_ = check_stored_length(strings_[i], kPageStringBuffer, where, diagnostics_) && ok_;
      ok_ = check_unterminated(strings_[i], i, strings_.size(), where, diagnostics_) && ok_;
    }
  }

  // Every text, option and marker line must come out as the item it says;
  // only items of such lines are checked, "string" lines are taken as they are.
  void match_items(std::vector<CheckedItem>& items) {
    for (CheckedItem& item : items) {
      // Every item is first named by the source line of its first string and marked unchecked.
      // Only items matched below are checked.
      item.where = at_line(label_, string_lines_[item.first_string]);
      item.checked = false;
    }
    for (const StructuredLine& line : structured_) {
      const auto item = std::find_if(items.begin(), items.end(), [&](const CheckedItem& candidate) {
        return candidate.first_string == line.first_string;
      });
      // No item starts at this string when earlier string lines left an item open, so this line's
      // strings fell inside it.
      if (item == items.end() || item->kind == PageItemKind::kCutShort) {
        fail(line.line, "does not start an item: the string lines before it leave one unfinished");
      } else if (item->kind == line.kind) {
        item->checked = true;
      } else if (item->kind == PageItemKind::kMarker) {
        fail(line.line, "its first field starts with --options--, which makes it a marker");
      } else if (line.kind == PageItemKind::kOption) {
        fail(line.line, "an option before the first --options-- line would show as text");
      } else {
        fail(line.line, "text after an --options-- line would be read as an option");
      }
    }
  }

  const std::string& label_;
  Diagnostics& diagnostics_;
  // This member is declared after diagnostics_, so diagnostics_ is already bound when it reads the
  // error count.
  const int errors_before_ = diagnostics_.errors();
  std::vector<SourceString> strings_;
  std::vector<int> string_lines_;
  std::vector<StructuredLine> structured_;
  std::string_view current_line_;  // the line being compiled, for error columns
  bool ok_ = true;
};

std::string field(const SourceString& value) {
  return encode_source_string(value, EncodeContext{" ", false, false, true});
}

std::string last_field(const SourceString& value) {
  return encode_source_string(value, EncodeContext{"", true, true, false});
}

// Fields joined by blanks; an empty last field is left out rather than
// leaving a trailing blank.
std::string joined(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (field.empty()) continue;
    if (!line.empty()) line += ' ';
    line += field;
  }
  return line + "\n";
}

// The line for the item starting at its first string.
std::string item_line(const CheckedItem& item, const std::vector<SourceString>& strings) {
  // Text and option items that are not cut short always have three strings, so first_string + 1
  // and + 2 are in range.
  const SourceString& first = strings[item.first_string];
  if (item.kind == PageItemKind::kMarker)
    return encode_source_string(first, EncodeContext{"", false, true, false}) + "\n";
  return joined({item.kind == PageItemKind::kText ? "text" : "option", field(first),
                 field(strings[item.first_string + 1]),
                 last_field(strings[item.first_string + 2])});
}

}  // namespace

std::optional<CompiledPage> compile_page_file(std::string_view text, const std::string& label,
                                              Diagnostics& diagnostics) {
  return PageCompiler(label, diagnostics).run(text);
}

std::vector<CheckedItem> stored_page_items(const StringFile& file, const std::string& name) {
  // The texts are cut to the page buffer, as the browser reads them, before they are parsed.
  std::vector<CheckedItem> items = checked_items(texts_of(file, kPageStringBuffer));
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i].where = name + ": item " + std::to_string(i + 1) + " (string " +
                     std::to_string(items[i].first_string + 1) + ")";
  return items;
}

std::string render_page_file(const StringFile& file) {
  std::vector<SourceString> strings;
  for (const std::string& stored : file.stored)
    strings.push_back(source_of_stored(stored));
  std::vector<CheckedItem> items = stored_page_items(file, "");
  // Items the browser would not show as meant are spelled out string by string.
  Diagnostics problems;
  // Each item is named by its index, so the errors reported below can be traced back to the items
  // they concern.
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i].where = std::to_string(i);
  check_page_items(items, problems);
  std::set<std::string> faulty;
  for (const Diagnostic& problem : problems.all())
    if (problem.severity == Severity::kError) faulty.insert(problem.where);

  std::string text =
      "# text COLUMN ROW TEXT | --options-- | option ROW VALUE LABEL | string TEXT\n";
  for (const CheckedItem& item : items) {
    // Items that are cut short, or that have any error, are written as their bare strings, so
    // reading the source back stores the same bytes.
    if (item.kind != PageItemKind::kCutShort && !faulty.contains(item.where)) {
      text += item_line(item, strings);
      continue;
    }
    for (int k = 0; k < item.strings; ++k)
      text += joined({"string", last_field(strings[item.first_string + k])});
  }
  // Bytes after the last terminated string are written as a final string line.
  if (!file.tail.empty()) text += joined({"string", last_field(source_of_tail(file.tail))});
  return text;
}

}  // namespace bbsdir::tools

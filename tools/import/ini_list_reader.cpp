// Read by hand: the INI libraries Debian carries end a section name at the
// first ']' and let the last of two equal keys win, where these lists need
// the name to run to the last ']' on the line ("[Diskbox ][]" is the board
// "Diskbox ][") and the first key and first section to win; a key here ends
// at the first '=' or ':'.
#include "tools/import/ini_list_reader.h"

#include <map>
#include <set>

#include "tools/compiler/source_text.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

using Keys = std::map<std::string, std::string>;  // folded key -> value

// Holds one kept section: its cleaned name, the line of its header, and its keys, where the first
// of two equal folded keys is the one kept.
struct Section {
  std::string name;
  int line = 0;
  Keys keys;
};

// Lines go through take_line, which opens sections or files each key into the current section,
// into defaults_ (keys before any section) or into the ignored_ sink. After that, run turns each
// kept section into one board.
class IniReader {
 public:
  IniReader(const std::string& file, Diagnostics& diagnostics)
      : file_(file), diagnostics_(diagnostics) {}

  // The loop stops as soon as a section past the limit opens. With a limit of 2, it stops right
  // after the third header, so the third section's keys are never read.
  ListRead run(std::string_view text, std::size_t limit) {
    const std::vector<std::string_view> lines = split_lines(text);
    // One section past the limit is enough to say where reading stopped.
    for (std::size_t i = 0; i < lines.size() && sections_.size() <= limit; ++i)
      take_line(trim_blanks(lines[i]), static_cast<int>(i) + 1);
    ListRead read;
    // Keys without any section make no board; only defaults_ would hold them.
    if (!seen_section_) {
      diagnostics_.error(file_,
                         "no [section]; a dialing-directory list names each board in "
                         "brackets");
      return read;
    }
    // The loop breaks at the first board that read.add refuses.
    for (const Section& section : sections_)
      if (!read.add(board_of(section), limit)) break;
    return read;
  }

 private:
  void take_line(std::string_view line, int number) {
    // The caller has already trimmed the line, so a comment may be indented.
    if (line.empty() || line.front() == ';' || line.front() == '#') return;
    if (line.front() == '[') {
      // Text after the last ']' is dropped, so "[BBS] ; note" opens the section "BBS".
      const std::size_t close = line.rfind(']');
      if (close == std::string_view::npos || close == 0) {
        diagnostics_.warning(at_line(file_, number), "a '[' without ']'; line ignored");
        return;
      }
      open_section(clean_text(line.substr(1, close - 1)), number);
      return;
    }
    // The key ends at the first '=' or ':', so "address=host:23" gives the key address and the
    // value host:23.
    const std::size_t end = line.find_first_of("=:");
    if (end == std::string_view::npos) {
      diagnostics_.warning(at_line(file_, number), "neither a [section] nor KEY=VALUE; ignored");
      return;
    }
    const std::string key = fold_case(clean_text(line.substr(0, end)));
    // After a nameless or repeated header, current_ points at ignored_, so that section's keys are
    // thrown away instead of landing in the section before it.
    Keys& keys = current_ ? current_->keys : defaults_;
    keys.try_emplace(key, std::string(trim_blanks(line.substr(end + 1))));
  }

  // seen_section_ is set even for headers that are left out, so a file of only "[]" gets no "no
  // [section]" error. The caller then reports that the list has no boards.
  void open_section(std::string name, int number) {
    seen_section_ = true;
    current_ = nullptr;
    if (name.empty()) {
      diagnostics_.warning(at_line(file_, number), "a section without a name; left out");
      // ignored_ is emptied here so it never grows across several discarded sections.
      ignored_.keys.clear();
      current_ = &ignored_;
      return;
    }
    const std::string folded = fold_case(name);
    // Names are compared folded, so "[Alpha]" after "[ALPHA]" counts as a repeat.
    const auto [first, fresh] = first_line_.try_emplace(folded, number);
    if (!fresh) {
      diagnostics_.warning(at_line(file_, number),
                           "section [" + name + "] repeats the one on line " +
                               std::to_string(first->second) + "; the first is kept");
      ignored_.keys.clear();
      current_ = &ignored_;
      return;
    }
    sections_.push_back(Section{std::move(name), number, {}});
    // current_ points into sections_ and would dangle after another push_back, but every push_back
    // resets it to the new back.
    current_ = &sections_.back();
  }

  // A key missing from the section falls back to the keys before the first section, and then to
  // "".
  std::string value(const Section& section, const char* key) const {
    if (const auto found = section.keys.find(key); found != section.keys.end())
      return found->second;
    if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return "";
  }

  // Each section gives exactly one service, built from connectiontype, address and port. A
  // non-empty comment becomes the only description line.
  ImportedBoard board_of(const Section& section) const {
    ImportedBoard imported;
    imported.where = at_line(file_, section.line);
    Board& board = imported.board;
    board.name = section.name;
    add_service(board, make_service(value(section, "connectiontype"), value(section, "address"),
                                    value(section, "port")));
    board.description = {};
    const std::string comment = clean_text(value(section, "comment"));
    if (!comment.empty()) board.description.push_back(comment);
    return imported;
  }

  // This is a reference to the caller's string, so the reader must not outlive it; read_ini_list
  // uses the reader as a temporary.
  const std::string& file_;
  Diagnostics& diagnostics_;
  std::vector<Section> sections_;
  std::map<std::string, int> first_line_;
  Keys defaults_;
  Section ignored_;
  Section* current_ = nullptr;
  bool seen_section_ = false;
};

}  // namespace

ListRead read_ini_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                       std::size_t limit) {
  return IniReader(file, diagnostics).run(text, limit);
}

}  // namespace bbsdir::tools

// What every list reader's fuzz target checks: whatever the bytes, reading
// ends with boards or with an error (never a crash or a hang), and a list
// that reads becomes a source tree that builds without a single error, with
// menu names that fit and addresses without blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/utf8.h"
#include "fuzz_support.h"
#include "tools/compiler/compile.h"
#include "tools/import/board_merge.h"
#include "tools/import/directory_tree.h"
#include "tools/import/list_format.h"
#include "tools/import/name_shortening.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::fuzz {

inline void check_import(const std::uint8_t* data, std::size_t size, tools::ListFormat format) {
  using namespace bbsdir::tools;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Diagnostics diagnostics;
  ListFile file = read_list_bytes(bytes, "list", ListOptions{format, ""}, diagnostics);
  FUZZ_CHECK(file.ok == (diagnostics.errors() == 0), "an error without a failed read, or back");
  if (!file.ok) return;
  FUZZ_CHECK(!file.read.boards.empty(), "a list read without boards");
  for (const ImportedBoard& board : file.read.boards) {
    FUZZ_CHECK(!board.board.name.empty(), "a board without a name");
    FUZZ_CHECK(board.board.name.size() <= kFieldLimit, "a name longer than the limit");
    for (const Service& service : board.board.services)
      FUZZ_CHECK(service.protocol == "modem" ||
                     service.address.find_first_of(" \t\r\n") == std::string::npos,
                 "an address with blanks: " + service.address);
  }
  MergeOutcome merged = merge_boards(std::move(file.read.boards), true, diagnostics);
  ImportSummary summary;
  const std::string edition = edition_of(merged.boards);
  const SourceTree tree =
      compose_tree(merged.boards, default_layout(), edition, diagnostics, summary);
  for (const auto& [full, menu] : summary.shortened)
    FUZZ_CHECK(count_characters(menu) <= kMenuNameLength, "a menu name too long: " + menu);
  Diagnostics build;
  compile_files(tree, build);
  for (const Diagnostic& problem : build.all())
    FUZZ_CHECK(problem.severity != Severity::kError, format_diagnostic(problem));
}

}  // namespace bbsdir::fuzz

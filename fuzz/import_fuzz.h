// What every list reader's import fuzz target checks: what the reader
// promises (read_fuzz.h), and that a list that reads becomes a source tree
// that builds without a single error, with menu names that fit, each its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "console/utf8.h"
#include "fuzz_support.h"
#include "read_fuzz.h"
#include "tools/compiler/compile.h"
#include "tools/composer/directory_tree.h"
#include "tools/composer/name_shortening.h"
#include "tools/import/board_merge.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/listing_json.h"

namespace bbsdir::fuzz {

inline void check_import(const std::uint8_t* data, std::size_t size, tools::ListFormat format) {
  using namespace bbsdir::tools;
  Diagnostics diagnostics;
  ListFile file = check_read(data, size, format, diagnostics);
  if (!file.ok) return;
  MergeOutcome merged =
      merge_boards(std::move(file.read.boards), MergeOptions{true, false}, diagnostics);
  ImportSummary summary;
  const std::string edition = edition_of(merged.boards);
  const SourceTree tree =
      compose_tree(merged.boards, default_layout(), edition, diagnostics, summary);
  for (const auto& [full, menu] : summary.shortened)
    FUZZ_CHECK(count_characters(menu) <= kMenuNameLength, "a menu name too long: " + menu);
  const ListingRead listing = parse_listing(tree.texts.at(kListingFileName), kListingFileName);
  FUZZ_CHECK(listing.listing.has_value(), listing.error);
  std::set<std::string> menu_names;
  for (const Board& board : listing.listing->boards)
    FUZZ_CHECK(menu_names.insert(board.menu_name).second,
               "two boards with the menu name " + board.menu_name);
  Diagnostics build;
  compile_files(tree, build);
  for (const Diagnostic& problem : build.all())
    FUZZ_CHECK(problem.severity != Severity::kError, format_diagnostic(problem));
}

}  // namespace bbsdir::fuzz

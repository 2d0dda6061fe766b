// The user's category choices and the rule that decides whether a board
// belongs to them. Selection page p edits wanted[p]; a board's record carries
// the matching category bits of each page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/init_file.h"

namespace bbsdir {

// wanted[p] holds the categories chosen on selection page p; 0 chooses nothing.
struct Criteria {
  std::array<std::uint32_t, 3> wanted{};
};

// The six groups of page 0's bits; bits 26-31 belong to none.
constexpr std::array<std::uint32_t, 6> kPage0Groups = {0x000001FF, 0x00000200, 0x00007C00,
                                                       0x00078000, 0x00080000, 0x03F00000};
// Page-0 bits that belong to no group: a choice of them narrows nothing.
constexpr std::uint32_t kPage0Ungrouped = 0xFC000000;

// True when the record belongs to the selection: on pages 1 and 2 together it
// needs one chosen category (when any is chosen there); on page 0 it needs one
// chosen category of every group in which any is chosen.
bool matches(const DirectoryRecord& record, const Criteria& criteria);

}  // namespace bbsdir

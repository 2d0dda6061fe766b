// What every list reader promises on its own, before any tree is composed:
// whatever the bytes, reading ends with boards or with an error (never a
// crash or a hang), an error exactly when the read failed, and boards whose
// names are there and fit and whose addresses hold no blanks. Checking only
// this keeps a target fast enough to search a parser's corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "tools/import/list_format.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::fuzz {

inline tools::ListFile check_read(const std::uint8_t* data, std::size_t size,
                                  tools::ListFormat format, tools::Diagnostics& diagnostics) {
  using namespace bbsdir::tools;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ListFile file = read_list_bytes(bytes, "list", ListOptions{format, ""}, diagnostics);
  FUZZ_CHECK(file.ok == (diagnostics.errors() == 0), "an error without a failed read, or back");
  if (!file.ok) return file;
  FUZZ_CHECK(!file.read.boards.empty(), "a list read without boards");
  for (const ImportedBoard& board : file.read.boards) {
    FUZZ_CHECK(!board.board.name.empty(), "a board without a name");
    FUZZ_CHECK(board.board.name.size() <= kFieldLimit, "a name longer than the limit");
    for (const Service& service : board.board.services)
      FUZZ_CHECK(service.protocol == "modem" ||
                     service.address.find_first_of(" \t\r\n") == std::string::npos,
                 "an address with blanks: " + service.address);
  }
  return file;
}

}  // namespace bbsdir::fuzz

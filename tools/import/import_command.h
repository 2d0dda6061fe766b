// bbsdir-data import: one or more published BBS lists in, a source tree out
// (and, with --build, the data directory built from it).
//
//   import [--format F] [--encoding E] [--layout FILE] [--dedupe] [--keep-twins]
//          [--sort name|input] [--build DEST] [--previous OLD] [--title TEXT]
//          INPUT... SRC
//
// The import command (tools/import) stands on the board list, the
// compiler and the base; it includes no other command.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/base/command_line.h"
#include "tools/import/list_format.h"

namespace bbsdir::tools {

struct ImportOptions {
  std::vector<std::string> inputs;
  std::string source;  // the tree to write
  ListOptions list;
  std::string layout_file;
  bool dedupe = false;      // merge one list's namesakes at other hosts
  bool keep_twins = false;  // keep one list's twins ("X", "X (SSH)") apart
  bool sort_by_input = false;
  std::string build_destination;  // "" for none
  std::string previous;           // the edition before (a tree or boards.json); "" for none
  // The edition's name on the screens (--title); unset keeps the one of the
  // tree being replaced, "" goes back to the generic name.
  std::optional<std::string> title;
};

int command_import(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools

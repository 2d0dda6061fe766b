// Everything one run of the browser works on: the console, the folder of data
// files, the directory table, the user's criteria and the menu's position.
// The table, the criteria and the menu position live for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/pc_console.h"
#include "formats/criteria.h"
#include "formats/data_file.h"
#include "formats/init_file.h"

namespace bbsdir {

// The menu's page and marker slot, and the slot whose marker was drawn last.
// They survive from one menu call to the next and are never reset.
struct MenuPosition {
  std::int16_t page = 0;
  std::int16_t slot = 0;
  std::int16_t drawn_slot = 0;
};

struct Session {
  Session(PcConsole& console_, DataDirectory files_)
      : console(console_), files(std::move(files_)) {}

  PcConsole& console;
  DataDirectory files;
  DirectoryTable table;
  Criteria criteria;
  MenuPosition menu;
  // The text the menu's find line last closed on with Enter: "/" and Enter
  // on an empty line find the next board holding it, after a detail view too.
  std::string find_text;
};

}  // namespace bbsdir

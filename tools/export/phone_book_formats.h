// The phone books `export` writes, each the text of one file, in UTF-8:
//
//   ini    the dialing-directory INI that `import` reads: a [section] per
//          call with Address, Port, ConnectionType and Comment
//   qodem  [entry] blocks of key=value lines: every field qodem writes, in
//          its order, from name to keybindings_filename; emulation=ANSI,
//          codepage=CP437
//   toml   version = "1.1.0", then [[addresses]] with system_name, address
//          (host:port), protocol and comment, for the calls by Telnet, SSH,
//          Raw or Modem
//   csv    a header row, then one row a board (its first network address,
//          an SSH port on the same host, a telephone number); a board's
//          other services take rows of their own
//   json   the BBS-list JSON `import` reads: every field of every board
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/listing/board.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

using PhoneBookWriter = std::string (*)(const std::vector<const Board*>& boards,
                                        const std::string& edition);

struct PhoneBookFormat {
  const char* name;
  PhoneBookWriter write;
};

std::string write_ini_phone_book(const std::vector<const Board*>& boards,
                                 const std::string& edition);
std::string write_qodem_phone_book(const std::vector<const Board*>& boards,
                                   const std::string& edition);
std::string write_toml_phone_book(const std::vector<const Board*>& boards,
                                  const std::string& edition);
std::string write_csv_phone_book(const std::vector<const Board*>& boards,
                                 const std::string& edition);
std::string write_json_phone_book(const std::vector<const Board*>& boards,
                                  const std::string& edition);

// Every format, in the order --help names them.
const std::vector<PhoneBookFormat>& phone_book_formats();

// The format called `name` (without regard to case), or nullptr.
const PhoneBookFormat* find_phone_book_format(std::string_view name);

// "ini, qodem, toml, csv, json".
std::string phone_book_format_names();

// The description's lines joined into one line.
std::string joined_description(const Board& board);

}  // namespace bbsdir::tools

/*
 * Holds the table of export formats, each a name paired with its writer, and looks formats up by a
 * case-folded name; the table's order sets both the lookup order and the comma-separated list
 * printed for them.
 */
#include "tools/export/phone_book_formats.h"

#include <cctype>

namespace bbsdir::tools {

const std::vector<PhoneBookFormat>& phone_book_formats() {
  static const std::vector<PhoneBookFormat> formats = {
      {"ini", write_ini_phone_book},   {"qodem", write_qodem_phone_book},
      {"toml", write_toml_phone_book}, {"csv", write_csv_phone_book},
      {"json", write_json_phone_book},
  };
  return formats;
}

const PhoneBookFormat* find_phone_book_format(std::string_view name) {
  std::string folded(name);
  // Lowers byte by byte, so "INI" finds "ini"; the unsigned cast keeps tolower defined for bytes
  // above 127.
  for (char& c : folded)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const PhoneBookFormat& format : phone_book_formats())
    if (folded == format.name) return &format;
  return nullptr;
}

std::string phone_book_format_names() {
  std::string names;
  for (const PhoneBookFormat& format : phone_book_formats())
    names += (names.empty() ? "" : ", ") + std::string(format.name);
  return names;
}

std::string joined_description(const Board& board) {
  std::string text;
  for (const std::string& line : board.description)
    text += (text.empty() ? "" : " ") + one_line(line);
  return text;
}

}  // namespace bbsdir::tools

/*
 * Reads the scrambled string files and draws screens from them. read_scrambled_string takes one
 * NUL-ended string from the file, unscramble turns it back into text, and show_text_screen loops
 * over both until the file runs out, sending each string to standard output.
 */
#include "browser/textfiles.h"

#include "browser/console.h"
#include "formats/scramble.h"

#ifndef BBSDIR_BOARD_NAME
#define BBSDIR_BOARD_NAME "Harbor Lights"
#endif
#ifndef BBSDIR_BOARD_PHONE
#define BBSDIR_BOARD_PHONE "555-0142"
#endif

namespace bbsdir {

namespace {

constexpr std::string_view kUpdateLine =
    "Call " BBSDIR_BOARD_NAME " BBS at " BBSDIR_BOARD_PHONE " for an update.";
static_assert(kUpdateLine.size() <= 80, "the distributor's line must fit on one screen row");

}  // namespace

int read_scrambled_string(std::string& text, std::size_t buffer_size, DataFile& file) {
  text.clear();
  // buffer_size counts the NUL, so kPageStringBuffer (41) keeps 40 bytes; a size of 0 keeps none
  // and reads every byte only to skip it.
  const std::size_t capacity = buffer_size > 0 ? buffer_size - 1 : 0;
  for (;;) {
    const int byte = file.read_byte();
    // The file ending before a NUL gives kEndOfStrings with whatever partial text was read.
    if (byte < 0) return kEndOfStrings;
    if (byte == kStringEnd) return kStringRead;
    // Bytes past the buffer are read and dropped, so the next string stays in step.
    if (text.size() < capacity) text.push_back(static_cast<char>(byte));
  }
}

void unscramble(std::string& text) {
  // The 0x0A test is made on the stored, still scrambled byte, before any rotation.
  if (!text.empty() && static_cast<std::uint8_t>(text.back()) == kLineFeedMarker) text.pop_back();
  for (char& c : text)
    c = static_cast<char>(unscramble_byte(static_cast<std::uint8_t>(c)));
}

void show_text_screen(Session& session, std::string_view file_name) {
  std::optional<DataFile> file = session.files.open(file_name);
  if (!file) {
    show_missing_file_screen(session.console);
    return;
  }
  std::string text;
  // The loop stops at the first string the file ends inside, so a trailing string without its NUL
  // is never shown.
  while (read_scrambled_string(text, kScreenStringBuffer, *file) == kStringRead) {
    unscramble(text);
    text.push_back('\n');
    session.console.write_output(text);
  }
}

void show_missing_file_screen(PcConsole& console) {
  Screen& screen = console.screen();
  screen.set_attribute(kBlinkingWhiteOnRed);
  screen.clear();
  centre_line(console, 2, "FILE READ ERROR!");
  screen.set_attribute(kWhiteOnRed);
  centre_line(console, 4, "This copy of the program is incomplete.");
  centre_line(console, 5, kUpdateLine);
  centre_line(console, 8, "May bad things happen to the person who removed the files.");
}

}  // namespace bbsdir

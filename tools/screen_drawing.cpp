/*
 * Feeds each string of a text file, with a newline appended, through a text stream onto a fresh
 * screen and returns the frame it leaves.
 */
#include "tools/screen_drawing.h"

#include <string>

#include "console/text_stream.h"
#include "formats/string_file.h"

namespace bbsdir::tools {

Frame draw_text_screen(DataFile& file) {
  Screen screen;
  TextStream stream(screen);
  for_each_text(file, kScreenStringBuffer, [&](std::string& text) {
    text.push_back('\n');
    stream.write(text);
  });
  return screen.frame();
}

}  // namespace bbsdir::tools

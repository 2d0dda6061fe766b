/*
 * Draws a text screen file the way the browser shows it. Each stored string is written through the
 * console TextStream onto an in-memory Screen, and the resulting frame is returned. The path
 * overload opens the file through a DataDirectory of its folder.
 */
#include "tools/compiler/screen_drawing.h"

#include <string>

#include "console/text_stream.h"
#include "formats/string_file.h"

namespace bbsdir::tools {

Frame draw_text_screen(DataFile& file) {
  Screen screen;
  TextStream stream(screen);
  for_each_text(file, kScreenStringBuffer, [&](std::string& text) {
    // Each string is cut to the screen buffer and followed by a line feed before it is written.
    text.push_back('\n');
    stream.write(text);
  });
  return screen.frame();
}

std::optional<Frame> draw_text_screen(const std::filesystem::path& path) {
  const DataDirectory folder(path.has_parent_path() ? path.parent_path()
                                                    : std::filesystem::path("."));
  std::optional<DataFile> file = folder.open(path.filename().string());
  // A file the folder cannot open gives no frame.
  if (!file) return std::nullopt;
  return draw_text_screen(*file);
}

}  // namespace bbsdir::tools

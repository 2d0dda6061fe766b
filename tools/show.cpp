// `show FILE`: a text screen as the browser draws it, printed to the terminal.
#include <filesystem>
#include <ostream>

#include "console/screen.h"
#include "console/text_stream.h"
#include "formats/string_file.h"
#include "terminal/renderer.h"
#include "tools/commands.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

int command_show(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "bbsdir-data: show needs FILE\n";
    return kExitUsage;
  }
  const fs::path path = args[0];
  const DataDirectory folder(path.has_parent_path() ? path.parent_path() : fs::path("."));
  std::optional<DataFile> file = folder.open(path.filename().string());
  if (!file) {
    err << path.string() << ": error: cannot be read\n";
    return kExitDataError;
  }
  // The browser's path: each string unscrambled, a newline after it, through
  // the standard-stream interpreter onto the 80 x 25 screen.
  Screen screen;
  TextStream stream(screen);
  for_each_text(*file, kScreenStringBuffer, [&](std::string& text) {
    text.push_back('\n');
    stream.write(text);
  });
  out << render_final_screen(screen.frame());
  return kExitOk;
}

}  // namespace bbsdir::tools

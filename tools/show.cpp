// `show FILE`: a text screen as the browser draws it, printed to the terminal.
#include <filesystem>
#include <ostream>

#include "formats/data_file.h"
#include "terminal/renderer.h"
#include "tools/commands.h"
#include "tools/screen_drawing.h"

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
  out << render_final_screen(draw_text_screen(*file));
  return kExitOk;
}

}  // namespace bbsdir::tools

// `show FILE [--png OUT.png]`: a text screen as the browser draws it,
// printed to the terminal or drawn as a picture.
#include "tools/show/show_command.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "formats/data_file.h"
#include "terminal/renderer.h"
#include "tools/base/file_output.h"
#include "tools/compiler/screen_drawing.h"
#include "tools/picture/screen_picture.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

int save_picture(const Frame& frame, const fs::path& path, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto png = screen_png(frame, error);
  if (!png) {
    err << path.string() << ": error: " << error << "\n";
    return kExitDataError;
  }
  if (!write_output(path.string(), *png, out, error)) {
    err << path.string() << ": error: " << error << "\n";
    return kExitDataError;
  }
  return kExitOk;
}

}  // namespace

int command_show(const Arguments& args, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> picture;
  Arguments files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--png") {
      if (i + 1 >= args.size()) {
        err << "bbsdir-data: show: --png needs OUT.png\n";
        return kExitUsage;
      }
      picture = args[++i];
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 1) {
    err << "bbsdir-data: show needs FILE\n";
    return kExitUsage;
  }
  const fs::path path = files[0];
  const std::optional<Frame> frame = draw_text_screen(path);
  if (!frame) {
    err << path.string() << ": error: cannot be read\n";
    return kExitDataError;
  }
  if (picture) return save_picture(*frame, *picture, out, err);
  out << render_final_screen(*frame);
  return kExitOk;
}

}  // namespace bbsdir::tools

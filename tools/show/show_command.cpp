// `show FILE [--png OUT.png]`: a text screen as the browser draws it,
// printed to the terminal or drawn as a picture.
#include "tools/show/show_command.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "formats/data_file.h"
#include "terminal/renderer.h"
#include "tools/base/command_parser.h"
#include "tools/base/file_output.h"
#include "tools/compiler/screen_drawing.h"
#include "tools/picture/screen_picture.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// A failed encoding and a failed write are reported the same way: the path, then the error text.
// Both return the data-error status rather than the usage status.
int save_picture(const Frame& frame, const fs::path& path, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto png = screen_png(frame, error);
  if (!png) {
    err << path.string() << ": error: " << error << "\n";
    return kExitDataError;
  }
  // The output stream is passed along, which the option's help text ties to "-" meaning standard
  // output.
  if (!write_output(path.string(), *png, out, error)) {
    err << path.string() << ": error: " << error << "\n";
    return kExitDataError;
  }
  return kExitOk;
}

}  // namespace

int command_show(const Arguments& args, std::ostream& out, std::ostream& err) {
  CommandParser parser(
      "show",
      "Shows a text screen (intro, M1, M2, M3, fileNNNN) as the browser draws it,\n"
      "or draws it as a 640x400 PNG picture.");
  fs::path path;
  std::optional<fs::path> picture;
  parser.app().add_option("FILE", path, "the text screen, a file of a data directory")->required();
  parser.app()
      .add_option("--png", picture,
                  "draw the screen as a PNG picture into OUT.png (- for\nstandard output)")
      ->type_name("OUT.png");
  // A status from the parser ends the command with that status, before anything is drawn;
  // otherwise path and picture are filled in.
  if (const auto status = parser.parse(args, out, err)) return *status;
  const std::optional<Frame> frame = draw_text_screen(path);
  if (!frame) {
    err << path.string() << ": error: cannot be read\n";
    return kExitDataError;
  }
  // With --png the terminal rendering is skipped entirely; without it the frame goes to the output
  // stream.
  if (picture) return save_picture(*frame, *picture, out, err);
  out << render_final_screen(*frame);
  return kExitOk;
}

}  // namespace bbsdir::tools

// `web DATA OUT`: the directory as a static site.
#include "tools/web/web_command.h"

#include <ostream>

#include "tools/base/command_parser.h"
#include "tools/web/site_build.h"
#include "tools/web/site_output.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// An absolute address, as sharing previews need; nothing in it that would
// need escaping beyond what the page writer does anyway.
bool valid_base_url(const std::string& url) {
  // Either scheme passes here; the length test on the next line then asks for more than the scheme
  // alone.
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  return scheme && url.find_first_of(" \t\n\r\"<>") == std::string::npos && url.size() > 8;
}

}  // namespace

// Parses the options, checks DATA, builds the whole site in memory and then saves it to OUT;
// returns an exit status.
int command_web(const Arguments& args, std::ostream& out_stream, std::ostream& err) {
  CommandParser parser("web", "Writes the data directory DATA as a static web site into OUT.");
  fs::path data, out;
  web::SiteOptions options;
  bool no_pictures = false;
  parser.app().add_option("DATA", data, "the data directory")->required();
  parser.app()
      .add_option("OUT", out, "the site's folder: new, empty, or an earlier site\n(replaced whole)")
      ->required();
  parser.app().add_flag("--no-pictures", no_pictures, "leave out the boards' preview pictures");
  parser.app()
      .add_option("--source", options.source_tree,
                  "the source tree DATA was built from, to show the login\n"
                  "screen each board sent when last called")
      ->type_name("TREE");
  const CLI::Option* base_url =
      parser.app()
          .add_option("--base-url", options.base_url,
                      "the address the site will be served from (http:// or\n"
                      "https://), to give the pictures absolute addresses for\n"
                      "sharing")
          ->type_name("URL");
  // A status from the parser (help or a bad command line) ends the command here.
  if (const auto status = parser.parse(args, out_stream, err)) return *status;
  // The address is checked only when --base-url was given.
  if (*base_url && !valid_base_url(options.base_url))
    return parser.usage_error(err, "--base-url needs an http:// or https:// address");
  if (!options.base_url.empty() && !options.base_url.ends_with('/')) options.base_url += '/';
  options.pictures = !no_pictures;
  std::error_code code;
  // With an error_code, a folder that cannot be read counts as not a folder instead of throwing.
  if (!fs::is_directory(data, code)) {
    err << data.string() << ": error: not a folder\n";
    return kExitDataError;
  }
  // OUT with the marker file is an earlier site, whose pictures can be reused.
  if (fs::exists(out / web::kSiteMarkerFile, code)) options.earlier_site = out;
  std::string error;
  const auto files = web::build_site(data, options, error);
  // Both failures leave their message in `error`.
  if (!files || !web::save_site(*files, out, error)) {
    err << error << "\n";
    return kExitDataError;
  }
  return kExitOk;
}

}  // namespace bbsdir::tools

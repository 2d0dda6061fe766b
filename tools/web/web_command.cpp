// `web DATA OUT`: the directory as a static site.
#include "tools/web/web_command.h"

#include <ostream>

#include "tools/web/site_build.h"
#include "tools/web/site_output.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// An absolute address, as sharing previews need; nothing in it that would
// need escaping beyond what the page writer does anyway.
bool valid_base_url(const std::string& url) {
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  return scheme && url.find_first_of(" \t\n\r\"<>") == std::string::npos && url.size() > 8;
}

}  // namespace

int command_web(const Arguments& args, std::ostream&, std::ostream& err) {
  web::SiteOptions options;
  Arguments paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--no-pictures") {
      options.pictures = false;
    } else if (arg == "--base-url") {
      if (i + 1 >= args.size() || !valid_base_url(args[i + 1])) {
        err << "bbsdir-data: web: --base-url needs an http:// or https:// address\n";
        return kExitUsage;
      }
      options.base_url = args[++i];
      if (!options.base_url.ends_with('/')) options.base_url += '/';
    } else if (arg.starts_with("--")) {
      err << "bbsdir-data: web: unknown option " << arg << "\n";
      return kExitUsage;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) {
    err << "bbsdir-data: web needs DATA and OUT\n";
    return kExitUsage;
  }
  const fs::path data = paths[0], out = paths[1];
  std::error_code code;
  if (!fs::is_directory(data, code)) {
    err << data.string() << ": error: not a folder\n";
    return kExitDataError;
  }
  if (fs::exists(out / web::kSiteMarkerFile, code)) options.earlier_site = out;
  std::string error;
  const auto files = web::build_site(data, options, error);
  if (!files || !web::save_site(*files, out, error)) {
    err << error << "\n";
    return kExitDataError;
  }
  return kExitOk;
}

}  // namespace bbsdir::tools

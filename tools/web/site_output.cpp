#include "tools/web/site_output.h"

#include "tools/base/file_output.h"

namespace bbsdir::web {

namespace fs = std::filesystem;

namespace {

// An existing folder is replaced only when it is empty or an earlier web
// edition (it holds the marker file), so no other folder's files are lost.
bool replaceable(const fs::path& out, std::string& error) {
  std::error_code code;
  if (fs::is_empty(out, code) || fs::exists(out / kSiteMarkerFile, code)) return true;
  error = "exists and is neither empty nor an earlier web edition";
  return false;
}

}  // namespace

bool save_site(const SiteFiles& files, const fs::path& out, std::string& error) {
  auto output = tools::FolderOutput::start(out, replaceable, error);
  bool ok = output.has_value();
  for (auto file = files.begin(); ok && file != files.end(); ++file)
    ok = output->write(file->first, file->second, error);
  ok = ok && output->write(kSiteMarkerFile, "A web edition written by bbsdir-data web.\n", error) &&
       output->commit(error);
  if (!ok) error = out.string() + ": error: " + error;
  return ok;
}

}  // namespace bbsdir::web

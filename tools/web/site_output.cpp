#include "tools/web/site_output.h"

#include <unistd.h>

#include <fstream>

namespace bbsdir::web {

namespace fs = std::filesystem;

namespace {

bool replaceable(const fs::path& out, std::string& error) {
  std::error_code code;
  if (!fs::exists(out, code)) return true;
  if (!fs::is_directory(out, code)) {
    error = out.string() + ": error: exists and is not a folder";
    return false;
  }
  if (fs::is_empty(out, code) || fs::exists(out / kSiteMarkerFile, code)) return true;
  error = out.string() + ": error: exists and is neither empty nor an earlier web edition";
  return false;
}

bool write_files(const SiteFiles& files, const fs::path& folder, std::string& error) {
  std::error_code code;
  fs::create_directories(folder, code);
  for (const auto& [name, bytes] : files) {
    const fs::path path = folder / name;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      error = path.string() + ": error: cannot be written";
      return false;
    }
  }
  std::ofstream(folder / kSiteMarkerFile) << "A web edition written by bbsdir-data web.\n";
  return true;
}

}  // namespace

bool save_site(const SiteFiles& files, const fs::path& out, std::string& error) {
  if (!replaceable(out, error)) return false;
  const fs::path target = fs::absolute(out).lexically_normal();
  const std::string suffix = "." + std::to_string(getpid());
  const fs::path fresh = target.string() + ".new" + suffix;
  const fs::path old = target.string() + ".old" + suffix;
  std::error_code code;
  fs::remove_all(fresh, code);
  if (!write_files(files, fresh, error)) {
    fs::remove_all(fresh, code);
    return false;
  }
  const bool had_old = fs::exists(target, code);
  if (had_old) fs::rename(target, old, code);
  if (!code) fs::rename(fresh, target, code);
  if (code) {
    error = target.string() + ": error: cannot be put in place (" + code.message() + ")";
    if (had_old && !fs::exists(target)) fs::rename(old, target, code);
    fs::remove_all(fresh, code);
    return false;
  }
  if (had_old) fs::remove_all(old, code);
  return true;
}

}  // namespace bbsdir::web

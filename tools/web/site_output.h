// Writing the site into its folder whole or not at all, through the
// toolkit's file output. An existing folder is replaced only when it is
// empty or an earlier web edition (it holds the marker file), so no other
// folder's files are ever lost.
#pragma once

#include <filesystem>
#include <string>

#include "tools/web/site_build.h"

namespace bbsdir::web {

constexpr const char* kSiteMarkerFile = ".bbsdir-web";

bool save_site(const SiteFiles& files, const std::filesystem::path& out, std::string& error);

}  // namespace bbsdir::web

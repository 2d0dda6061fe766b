// The site's own files besides its pages: the script (site.js), the style
// sheet (site.css) and the font with its licence, built into the program
// from tools/web/assets and the Debian font package at build time.
#pragma once

#include "tools/web/site_files.h"

namespace bbsdir::web {

void add_site_assets(SiteFiles& files);

}  // namespace bbsdir::web

// The boards' pictures (their detail screens, for og:image). A picture costs
// far more than the rest of a page, so each distinct screen is drawn once: a
// picture is named after its screen's .BIN dump (pictures/<hash>.png), boards
// with the same screen share it, a picture an earlier edition of the site
// already holds is taken from there, and the rest are composed from cells
// libansilove draws once each (tools/picture/cell_drawings.h) and deflated
// on every core.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "tools/web/site_files.h"

namespace bbsdir::web {

// The picture file of each frame, in the same order.
std::vector<std::string> picture_files(const std::vector<const Frame*>& frames);

// Adds the pictures of `frames`, named by picture_files(), to `files`,
// taking those `earlier_site` holds from there. False with `error` set when
// libansilove fails.
bool add_pictures(const std::vector<const Frame*>& frames,
                  const std::optional<std::filesystem::path>& earlier_site, SiteFiles& files,
                  std::string& error);

}  // namespace bbsdir::web

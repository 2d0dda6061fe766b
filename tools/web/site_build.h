// The whole web edition, built in memory from a data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/web/site_files.h"

namespace bbsdir::web {

struct SiteOptions {
  bool pictures = true;  // a PNG of each board's detail screen, for og:image
  // Where the site will be served from ("https://example.org/bbs/"), for
  // og:image and og:url; empty leaves them relative.
  std::string base_url;
  // An earlier edition of the site whose pictures may be taken over.
  std::optional<std::filesystem::path> earlier_site;
  // The source tree the data folder was built from: its boards' login
  // screens from their last check are shown on their pages and pictured.
  std::optional<std::filesystem::path> source_tree;
};

// Builds the site of the data folder; empty with `error` set when the
// directory (`init`) or the source tree's boards.json cannot be read or a
// picture cannot be drawn.
std::optional<SiteFiles> build_site(const std::filesystem::path& data_folder,
                                    const SiteOptions& options, std::string& error);

}  // namespace bbsdir::web

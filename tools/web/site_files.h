// The whole web edition in memory: every file of the site by its name.
#pragma once

#include <map>
#include <string>

namespace bbsdir::web {

using SiteFiles = std::map<std::string, std::string>;

}  // namespace bbsdir::web

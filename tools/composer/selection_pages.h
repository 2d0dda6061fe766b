// The three selection pages of an imported directory, in their readable form
// (pages/select.N.txt): a title saying how choices combine, a heading per
// group and the group's options under it, in two columns.
#pragma once

#include <string>

#include "tools/composer/category_plan.h"

namespace bbsdir::tools {

std::string render_selection_page(int page, const CategoryPlan& plan);

}  // namespace bbsdir::tools

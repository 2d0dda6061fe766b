// What an import did, for the person who ran it: boards read, kept and
// merged, names shortened, characters replaced, and each category option
// with the number of boards it holds.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/composer/category_plan.h"
#include "tools/listing/cp437_fit.h"

namespace bbsdir::tools {

struct ImportSummary {
  int inputs = 0;
  int read = 0;
  int kept = 0;
  int merged = 0;
  int duplicates = 0;  // one list's namesakes at other hosts, kept apart
  int twins_kept = 0;  // one list's twins, kept apart as asked
  std::string edition;
  std::vector<std::pair<std::string, std::string>> shortened;  // full name, menu name
  std::map<std::string, Replacement> replaced;
  int replaced_total = 0;
  CategoryPlan categories;
};

void print_summary(const ImportSummary& summary, std::ostream& out);

}  // namespace bbsdir::tools

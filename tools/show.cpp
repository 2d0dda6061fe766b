#include "commands.h"

namespace bbsdir::tools {
int command_show(const Arguments&, std::ostream&, std::ostream&) {
  return 0;
}
}  // namespace bbsdir::tools

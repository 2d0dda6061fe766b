// The environment every test and every program a test starts runs in, set
// before any test: the build and source folders (unless the caller named
// others), and a UTF-8 locale, so that the programs pick UTF-8 output
// whatever locale the machine running the tests has.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  ::setenv("BBSDIR_BUILD", BBSDIR_BUILD_DIR, 0);
  ::setenv("BBSDIR_SOURCE", BBSDIR_SOURCE_DIR, 0);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  return true;
}();

}  // namespace

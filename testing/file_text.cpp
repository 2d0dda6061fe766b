/*
 * Reads a whole file into a string through its stream buffer, in binary mode so no byte is
 * translated.
 */
#include "testing/file_text.h"

#include <fstream>
#include <sstream>

namespace bbsdir::testing {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace bbsdir::testing

// Text for the PC screen: every character CP437 lacks is replaced by its
// nearest form (’ → ', … → ..., – → -), and each kind of replacement is
// counted so that the summary can say what changed and how often.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace bbsdir::tools {

struct Replacement {
  std::string by;  // what it became (UTF-8 of CP437 characters)
  int count = 0;
};

class Cp437Fitter {
 public:
  // `text` (UTF-8) with every character the screen cannot show replaced.
  // Characters whose CP437 byte the console acts on (bell, tab, escape ...)
  // count as lacking too.
  std::string fit(std::string_view text);

  // By the character replaced (UTF-8).
  const std::map<std::string, Replacement>& replacements() const { return replacements_; }
  int total() const;

 private:
  std::string nearest(char32_t code_point, std::string_view original);
  std::map<std::string, Replacement> replacements_;
};

// The CP437 bytes of `text`, which must be fitted already ('?' for anything else).
std::string to_cp437(std::string_view text);

}  // namespace bbsdir::tools

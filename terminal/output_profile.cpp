/*
 * Maps each output profile to its command-line name and back; the lookup compares against
 * profile_name, so both directions share one spelling.
 */
#include "terminal/output_profile.h"

namespace bbsdir {

std::string_view profile_name(OutputProfile profile) {
  switch (profile) {
    case OutputProfile::kCp437:
      return "cp437";
    case OutputProfile::kAscii:
      return "ascii";
    case OutputProfile::kUtf8:
      break;
  }
  return "utf8";
}

std::optional<OutputProfile> profile_from_name(std::string_view name) {
  for (OutputProfile p : {OutputProfile::kUtf8, OutputProfile::kCp437, OutputProfile::kAscii}) {
    if (name == profile_name(p)) return p;
  }
  // Any name that matches none exactly, letter case included, gives no profile.
  return std::nullopt;
}

}  // namespace bbsdir

/*
 * Chooses the output profile from the command line, then the telnet terminal type, then the
 * locale's codeset. Terminal types are matched in lower case against two fixed lists; codeset
 * names are first reduced to lower-case letters and digits. environment_codeset asks nl_langinfo
 * under the environment's LC_CTYPE, and parses the variables instead when that locale cannot be
 * set.
 */
#include "terminal/profile_choice.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>

namespace bbsdir {

namespace {

std::string lower_case(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    // Only ASCII letters change, whatever the current locale, so the result does not depend on
    // setlocale.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return out;
}

// Letters and digits only, lower case: "UTF-8", "utf8" and "UTF_8" alike.
std::string normalised(std::string_view name) {
  std::string out;
  for (char c : lower_case(name)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

// BBS terminal programs and consoles with a PC font: CP437 glyphs, ANSI-BBS sequences.
constexpr std::array<std::string_view, 10> kPcFontTypes = {
    "ansi",    "ansi-bbs", "ansi.sys", "pcansi",   "pc-ansi",
    "scoansi", "sco-ansi", "cons25",   "syncterm", "ibmpc"};
// Hardware terminals (and their faithful emulations) that show ASCII only.
constexpr std::array<std::string_view, 6> kAsciiTypes = {"vt52",  "vt100", "vt102",
                                                         "vt220", "vt320", "dumb"};

bool listed(std::string_view type, const auto& names) {
  return std::find(names.begin(), names.end(), type) != names.end();
}

// The character set part of the locale name the environment gives
// ("en_US.UTF-8@euro" gives "UTF-8"), for a locale not installed here.
std::string codeset_in_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view name(value);
    const std::size_t dot = name.find('.');
    // The first set variable decides even without a dot: a name such as "C" gives no codeset.
    if (dot == std::string_view::npos) return "";
    // For "en_US.UTF-8@euro", the dot is at 5 and '@' at 11, so the length is 11-5-1 = 5, giving
    // "UTF-8"; with no '@', npos makes the length run to the end.
    return std::string(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  }
  return "";
}

}  // namespace

std::optional<OutputProfile> profile_for_terminal_type(std::string_view terminal_type) {
  const std::string type = lower_case(terminal_type);
  if (listed(type, kPcFontTypes)) return OutputProfile::kCp437;
  if (listed(type, kAsciiTypes)) return OutputProfile::kAscii;
  return std::nullopt;
}

OutputProfile profile_for_codeset(std::string_view codeset) {
  const std::string name = normalised(codeset);
  if (name == "utf8") return OutputProfile::kUtf8;
  if (name == "cp437" || name == "ibm437" || name == "437") return OutputProfile::kCp437;
  return OutputProfile::kAscii;
}

OutputProfile choose_profile(std::optional<OutputProfile> from_command_line,
                             std::string_view terminal_type, std::string_view codeset) {
  if (from_command_line) return *from_command_line;
  if (auto by_type = profile_for_terminal_type(terminal_type)) return *by_type;
  return profile_for_codeset(codeset);
}

std::string environment_codeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  // An empty name adopts the environment's locale; if that locale is not installed the call fails
  // and the name is parsed instead.
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    codeset = ::nl_langinfo(CODESET);
  } else {
    codeset = codeset_in_locale_name();
  }
  // saved holds a copy because setlocale may overwrite the string it returned; restoring it keeps
  // the program's locale unchanged.
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

}  // namespace bbsdir

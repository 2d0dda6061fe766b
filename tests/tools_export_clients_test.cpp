// export's phone books as the terminal programs they are for load them.
// Each reader here follows the rules of that program's own loader, read
// from its public source, and not import's readers: qodem's [entry] loader,
// the dialing-directory INI loader and the TOML address-book loader.
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "fixtures.h"
#include "imported_tree_fixture.h"

namespace bbsdir::testing {
namespace {

// One entry as the program ends up with it: "name | method | address | port".
using Entries = std::vector<std::string>;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// qodem's loader: lines trimmed; '#' and blank lines skipped; "[entry]"
// opens an entry only between entries, and only keybindings_filename closes
// one; a key is everything before the first '=', matched by its prefix in
// qodem's order, and the value every byte after it. An entry without a
// username or password stops qodem on an assertion.
struct QodemEntry {
  std::map<std::string, std::string> fields;
};

std::string qodem_method(const std::string& value) {
  for (const char* method : {"LOCAL", "SSH", "MODEM", "RLOGIN", "TELNET", "SOCKET", "CMDLINE"})
    if (starts_with(value, method)) return method;
  return "LOCAL";
}

std::vector<QodemEntry> qodem_load(const std::string& text) {
  static const char* const kKeys[] = {"name",
                                      "address",
                                      "port",
                                      "username",
                                      "password",
                                      "tagged",
                                      "doorway",
                                      "method",
                                      "emulation",
                                      "codepage",
                                      "quicklearn",
                                      "use_modem_cfg",
                                      "use_default_toggles",
                                      "toggles",
                                      "xonxoff",
                                      "rtscts",
                                      "baud",
                                      "data_bits",
                                      "parity",
                                      "stop_bits",
                                      "lock_dte_baud",
                                      "times_on",
                                      "last_call",
                                      "notes",
                                      "script_filename",
                                      "capture_filename",
                                      "translate_8bit_filename",
                                      "translate_unicode_filename",
                                      "keybindings_filename"};
  std::vector<QodemEntry> entries;
  bool in_entry = false;
  for (const std::string& raw : lines_of(text)) {
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    if (!in_entry) {
      if (starts_with(line, "[entry]")) {
        entries.emplace_back();
        in_entry = true;
      }
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    for (const char* known : kKeys) {
      if (!starts_with(key, known)) continue;
      entries.back().fields[known] = line.substr(equals + 1);
      if (std::string(known) == "keybindings_filename") in_entry = false;
      break;
    }
  }
  return entries;
}

Entries qodem_entries(const std::string& text) {
  Entries out;
  for (const QodemEntry& entry : qodem_load(text)) {
    const auto& f = entry.fields;
    EXPECT_TRUE(f.contains("username") && f.contains("password"))
        << "qodem asserts on an entry without username or password";
    const auto field = [&](const char* key) { return f.contains(key) ? f.at(key) : ""; };
    out.push_back(field("name") + " | " + qodem_method(field("method")) + " | " + field("address") +
                  " | " + field("port"));
  }
  return out;
}

// The dialing-directory INI loader: a section line starts with '[' and must
// end with ']'; its name is everything between, and of two sections of one
// name, without regard to case, the first is kept. A key line splits at its
// first '=' or ':', key and value trimmed; keys match without regard to
// case. ConnectionType matches a name exactly, then by either being a prefix
// of the other, then as a number, and is SSH otherwise; the port defaults
// by type.
Entries ini_entries(const std::string& text) {
  static const char* const kTypes[] = {"Unknown", "RLogin",    "RLoginReversed", "Telnet", "Raw",
                                       "SSH",     "SSHNA",     "Modem",          "Serial", "NoRTS",
                                       "Shell",   "MBBSGhost", "TelnetS"};
  static const int kPorts[] = {0, 513, 513, 23, 0, 22, 22, 0, 0, 0, 0, 65535, 992};
  const auto folded = [](std::string s) {
    for (char& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> sections;
  std::set<std::string> names;
  bool keeping = false;
  for (const std::string& raw : lines_of(text)) {
    std::string line = raw.substr(std::min(raw.find_first_not_of(" \t"), raw.size()));
    if (!line.empty() && line[0] == '[') {
      const std::string rest = trimmed(line.substr(1));
      if (rest.empty() || rest.back() != ']') continue;
      const std::string name = rest.substr(0, rest.size() - 1);
      keeping = names.insert(folded(name)).second;
      if (keeping) sections.push_back({name, {}});
      continue;
    }
    if (line.empty() || line[0] == ';' || !keeping) continue;
    const auto split = line.find_first_of("=:");
    if (split == std::string::npos) continue;
    sections.back().second.try_emplace(folded(trimmed(line.substr(0, split))),
                                       trimmed(line.substr(split + 1)));
  }
  Entries out;
  for (const auto& [name, keys] : sections) {
    const auto value = [&](const char* key) {
      const auto found = keys.find(key);
      return found == keys.end() ? std::string() : found->second;
    };
    std::size_t type = 5;  // SSH
    if (const std::string written = value("connectiontype"); !written.empty()) {
      const std::string word = folded(written.substr(0, written.find_first_of(" \t")));
      std::optional<std::size_t> found;
      for (std::size_t i = 0; i < std::size(kTypes) && !found; ++i)
        if (folded(kTypes[i]) == word) found = i;
      for (std::size_t i = 0; i < std::size(kTypes) && !found; ++i) {
        const std::string known = folded(kTypes[i]);
        if (starts_with(known, word) || starts_with(word, known)) found = i;
      }
      if (found) type = *found;
    }
    const std::string port = value("port");
    out.push_back(name + " | " + kTypes[type] + " | " + value("address") + " | " +
                  (port.empty() ? std::to_string(kPorts[type]) : port));
  }
  return out;
}

// The TOML address-book loader: the whole book is read strictly into its
// types, so a version that is not "major.minor.patch", an address without
// system_name or address, or a protocol it has no variant for fails the
// book; a missing protocol is Telnet.
std::optional<Entries> toml_entries(const std::string& text) {
  static const std::set<std::string> kProtocols = {
      "Channel", "Raw", "Telnet", "SSH", "Modem", "Serial", "Websocket", "SecureWebsocket"};
  toml::table book;
  try {
    book = toml::parse(text);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  const auto version = book["version"].value<std::string>();
  if (!version || !std::regex_match(*version, std::regex(R"(\d+\.\d+\.\d+)"))) return std::nullopt;
  const toml::array* addresses = book["addresses"].as_array();
  if (!addresses) return std::nullopt;
  Entries out;
  for (const toml::node& node : *addresses) {
    const toml::table* address = node.as_table();
    if (!address) return std::nullopt;
    const auto name = (*address)["system_name"].value<std::string>();
    const auto where = (*address)["address"].value<std::string>();
    const std::string protocol = (*address)["protocol"].value_or(std::string("Telnet"));
    if (!name || !where || !kProtocols.contains(protocol)) return std::nullopt;
    out.push_back(*name + " | " + protocol + " | " + *where);
  }
  return out;
}

class ExportClients : public ::testing::Test {
 protected:
  void SetUp() override { write_imported_tree(dir_.path() / "tree"); }
  std::string book(const std::string& format) {
    const ToolRun run = run_tool({"export", (dir_.path() / "tree").string(), "--to", format});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
  TempDataDir dir_;
};

TEST_F(ExportClients, QodemLoadsEveryCallAsItsOwnEntry) {
  const Entries expected = {
      "Harbor Lights, the \"original\" | TELNET | bbs.example.org | 23",
      "Harbor Lights, the \"original\" (SSH) | SSH | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" (Dial-up) | MODEM | 555-0100 | ",
      "Mesa Verde | RLOGIN | 192.0.2.7 | 513",
      "Mesa Verde (Telnet) | TELNET | mesa.example.net | 2323",
      "Twin | TELNET | twin.example.com | 23",
      "twin (2) | SSH | 2001:db8::5 | 22",
      // qodem has no telnet over TLS; "TELNETS" reads as its TELNET.
      "Café ]Bracket[ | TELNET | cafe.example.org | 992",
  };
  EXPECT_EQ(qodem_entries(book("qodem")), expected);
}

TEST_F(ExportClients, QodemRulesTellTheShapeThatFailed) {
  // The reader above is only worth its rules: the book as export wrote it
  // before, with spaces around '=' and no username, comes out as qodem took
  // it, one entry dialing a local shell.
  const std::string old_shape =
      "[entry]\nname = A\naddress = a.example.org\nport = 23\nmethod = TELNET\n"
      "[entry]\nname = B\naddress = b.example.org\nport = 23\nmethod = TELNET\n";
  const std::vector<QodemEntry> entries = qodem_load(old_shape);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].fields.contains("username"));
  EXPECT_EQ(qodem_method(entries[0].fields.at("method")), "LOCAL");
}

TEST_F(ExportClients, DialingDirectoryIniLoadsEveryCallByItsType) {
  const Entries expected = {
      "Harbor Lights, the \"original\" | Telnet | bbs.example.org | 23",
      "Harbor Lights, the \"original\" (SSH) | SSH | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" (Dial-up) | Modem | 555-0100 | 0",
      "Mesa Verde | RLogin | 192.0.2.7 | 513",
      "Mesa Verde (Telnet) | Telnet | mesa.example.net | 2323",
      "Twin | Telnet | twin.example.com | 23",
      "twin (2) | SSH | 2001:db8::5 | 22",
      "Café ]Bracket[ | TelnetS | cafe.example.org | 992",
  };
  EXPECT_EQ(ini_entries(book("ini")), expected);
}

TEST_F(ExportClients, TomlBookLoadsWithTheCallsItsProgramCanMake) {
  // RLogin and telnet over TLS have no protocol there; written, they would
  // fail the whole book, so those two calls are left out.
  const Entries expected = {
      "Harbor Lights, the \"original\" | Telnet | bbs.example.org:23",
      "Harbor Lights, the \"original\" (SSH) | SSH | bbs.example.org:2222",
      "Harbor Lights, the \"original\" (Dial-up) | Modem | 555-0100",
      "Mesa Verde (Telnet) | Telnet | mesa.example.net:2323",
      "Twin | Telnet | twin.example.com:23",
      "twin (2) | SSH | [2001:db8::5]:22",
  };
  EXPECT_EQ(toml_entries(book("toml")), expected);
}

}  // namespace
}  // namespace bbsdir::testing

// The command line: every good and bad form through the pure parser, then
// the real program once for each way out (usage error, help, version, a
// folder that cannot be opened, a folder given by name).
#include "terminal/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "terminal/glyph_fallback.h"
#include "terminal/profile_choice.h"
#include "terminal/renderer.h"
#include "testing/file_text.h"
#include "testing/terminal_bytes.h"
#include "testing/vt_replay.h"

namespace bbsdir {
namespace {

using Action = CommandLine::Action;

// One row of the parser table. charset, telnet and directory are compared only when the action is
// not a usage error.
struct LineCase {
  const char* name;
  std::vector<std::string_view> arguments;
  Action action;
  std::optional<OutputProfile> charset = std::nullopt;
  bool telnet = false;
  std::string directory = "";
};

// gtest uses this overload to name a failing case by its name field instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

// HelpWinsOverARun shows that --help still records the telnet flag and the folder.
// MistakeWinsOverHelp shows that any bad word turns the whole line into a usage error, even after
// --help.
const LineCase kLines[] = {
    {"NoArguments", {}, Action::kRun},
    {"Folder", {"/srv/bbs"}, Action::kRun, {}, false, "/srv/bbs"},
    {"CharsetUtf8", {"--charset=utf8"}, Action::kRun, OutputProfile::kUtf8},
    {"CharsetCp437", {"--charset=cp437"}, Action::kRun, OutputProfile::kCp437},
    {"CharsetAsciiAsTwoWords", {"--charset", "ascii"}, Action::kRun, OutputProfile::kAscii},
    {"LastCharsetWins",
     {"--charset=ascii", "--charset=cp437"},
     Action::kRun,
     OutputProfile::kCp437},
    {"Telnet", {"--telnet"}, Action::kRun, {}, true},
    {"Everything",
     {"--telnet", "--charset=cp437", "data"},
     Action::kRun,
     OutputProfile::kCp437,
     true,
     "data"},
    {"FolderBeforeOptions", {"data", "--telnet"}, Action::kRun, {}, true, "data"},
    {"DashDashEndsOptions", {"--", "--odd-folder"}, Action::kRun, {}, false, "--odd-folder"},
    {"LoneDashIsAFolder", {"-"}, Action::kRun, {}, false, "-"},
    {"Help", {"--help"}, Action::kHelp},
    {"Version", {"--version"}, Action::kVersion},
    {"HelpWinsOverARun", {"--telnet", "--help", "data"}, Action::kHelp, {}, true, "data"},
    {"UnknownOption", {"--colour"}, Action::kUsageError},
    {"ShortOption", {"-h"}, Action::kUsageError},
    {"UnknownCharset", {"--charset=latin1"}, Action::kUsageError},
    {"EmptyCharset", {"--charset="}, Action::kUsageError},
    {"CharsetCaseMatters", {"--charset=UTF8"}, Action::kUsageError},
    {"CharsetWithoutValue", {"--charset"}, Action::kUsageError},
    {"TwoFolders", {"one", "two"}, Action::kUsageError},
    {"EmptyFolderName", {""}, Action::kUsageError},
    {"MistakeWinsOverHelp", {"--help", "--bogus"}, Action::kUsageError},
    {"TelnetTakesNoValue", {"--telnet=yes"}, Action::kUsageError},
};

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

// A usage error must carry a non-empty message. Its other fields are not checked, so the table
// leaves them at their defaults.
TEST_P(CommandLineTable, Parses) {
  const LineCase& c = GetParam();
  const CommandLine line = parse_command_line(c.arguments);
  EXPECT_EQ(line.action, c.action);
  if (c.action == Action::kUsageError) {
    EXPECT_FALSE(line.error.empty());
    return;
  }
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.charset, c.charset);
  EXPECT_EQ(line.telnet, c.telnet);
  EXPECT_EQ(line.directory, c.directory);
}

// The name generator uses each case's name field, so the names must stay unique and made of
// letters and digits for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(Forms, CommandLineTable, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// --idle-timeout in each form, and the limit each gives: the default is none
// on a terminal and ten minutes for a telnet caller.
TEST(IdleTimeoutOption, GivesTheLimitOrRejectsTheValue) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::int64_t> limit_ms;  // none: a usage error
  };
  // The limit is seconds times 1000; 45 with --telnet gives 45000, overriding telnet's 600000.
  // Only plain decimal digits pass: a sign, a point, a unit or a space fail. 007 reads as 7000,
  // and 2147483647 is accepted while 2147483648 fails.
  const Case cases[] = {
      {{}, 0},
      {{"--telnet"}, 600000},
      {{"--idle-timeout=30"}, 30000},
      {{"--telnet", "--idle-timeout=30"}, 30000},
      {{"--idle-timeout", "45", "--telnet"}, 45000},
      {{"--telnet", "--idle-timeout=0"}, 0},
      {{"--idle-timeout=007"}, 7000},
      {{"--idle-timeout=2147483647"}, std::int64_t{2147483647} * 1000},
      {{"--idle-timeout="}, std::nullopt},
      {{"--idle-timeout"}, std::nullopt},
      {{"--idle-timeout=-1"}, std::nullopt},
      {{"--idle-timeout=+5"}, std::nullopt},
      {{"--idle-timeout=1.5"}, std::nullopt},
      {{"--idle-timeout=10s"}, std::nullopt},
      {{"--idle-timeout= 10"}, std::nullopt},
      {{"--idle-timeout=2147483648"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // shown rebuilds the argument words, so each failure message names its case.
    std::string shown;
    for (std::string_view argument : c.arguments)
      shown += " " + std::string(argument);
    const CommandLine line = parse_command_line(c.arguments);
    // A rejected value must give a usage error whose message contains "idle".
    if (!c.limit_ms) {
      EXPECT_EQ(line.action, Action::kUsageError) << shown;
      EXPECT_NE(line.error.find("idle"), std::string::npos) << shown << ": " << line.error;
      continue;
    }
    EXPECT_EQ(line.action, Action::kRun) << shown << ": " << line.error;
    EXPECT_EQ(idle_limit_ms(line), *c.limit_ms) << shown;
  }
}

TEST(ProfileChoice, FollowsCommandLineThenTerminalTypeThenLocale) {
  struct Case {
    std::optional<OutputProfile> option;
    std::string_view terminal_type;
    std::string_view codeset;
    OutputProfile expected;
  };
  // A --charset choice beats both other inputs. Type names such as ANSI, PCANSI or syncterm pick
  // cp437 in any letter case and under any codeset; VT100 and dumb give ascii even under UTF-8.
  // With no type the codeset decides, and an empty codeset gives ascii.
  const Case cases[] = {
      {OutputProfile::kAscii, "ansi", "UTF-8", OutputProfile::kAscii},
      {OutputProfile::kUtf8, "", "ANSI_X3.4-1968", OutputProfile::kUtf8},
      {{}, "ANSI", "UTF-8", OutputProfile::kCp437},
      {{}, "ansi-bbs", "UTF-8", OutputProfile::kCp437},
      {{}, "PCANSI", "UTF-8", OutputProfile::kCp437},
      {{}, "scoansi", "UTF-8", OutputProfile::kCp437},
      {{}, "syncterm", "ANSI_X3.4-1968", OutputProfile::kCp437},
      {{}, "VT100", "UTF-8", OutputProfile::kAscii},
      {{}, "dumb", "UTF-8", OutputProfile::kAscii},
      {{}, "xterm-256color", "UTF-8", OutputProfile::kUtf8},
      {{}, "XTERM", "ISO-8859-1", OutputProfile::kAscii},
      {{}, "linux", "utf8", OutputProfile::kUtf8},
      {{}, "ansi-256color-ish", "UTF-8", OutputProfile::kUtf8},
      {{}, "", "UTF-8", OutputProfile::kUtf8},
      {{}, "", "ANSI_X3.4-1968", OutputProfile::kAscii},
      {{}, "", "ISO-8859-15", OutputProfile::kAscii},
      {{}, "", "IBM437", OutputProfile::kCp437},
      {{}, "", "CP437", OutputProfile::kCp437},
      {{}, "", "", OutputProfile::kAscii},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_profile(c.option, c.terminal_type, c.codeset), c.expected)
        << c.terminal_type << " / " << c.codeset;
  }
}

// The real program, its output and error in files, nothing on standard input.
struct ProgramRun {
  // -1 until the child's status is read.
  int status = -1;
  std::string output;
  std::string error;
};

std::filesystem::path program() {
  return testing::program_in_build();
}

// Runs the built program in a child with argv from arguments, standard input from a file holding
// keys, and output and error sent to files, then reads both files back. The status is the exit
// code, or 128 plus the signal number if a signal killed the child.
ProgramRun run_program(const std::vector<std::string>& arguments, const std::string& keys = "") {
  testing::TempDataDir work;
  const auto out = work.path() / "out";
  const auto err = work.path() / "err";
  const auto in = work.path() / "in";
  work.write_raw("in", keys);
  std::vector<std::string> argv_text = {program().string()};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  // The child ends only in execv or _exit(127), and _exit skips the exit handlers, so it never
  // returns into the test process or runs gtest's teardown.
  const pid_t child = ::fork();
  if (child == 0) {
    // The pointers point into argv_text's strings, which live until execv replaces the process;
    // execv needs the nullptr that ends the list.
    std::vector<char*> argv;
    for (std::string& a : argv_text)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    const int in_fd = ::open(in.c_str(), O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A file that cannot be opened makes the child exit 127 before it touches the standard
    // streams.
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(127);
    ::dup2(in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // file_text reads both files after waitpid, so they hold everything the child wrote.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), testing::file_text(out),
          testing::file_text(err)};
}

class BbsdirCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test here needs the built program; when it is missing, SKIP_UNLESS_CI decides what
    // happens.
    if (!std::filesystem::exists(program())) SKIP_UNLESS_CI("needs the built bbsdir");
  }
};

TEST_F(BbsdirCommand, BadOptionsGiveUsageOnStandardErrorAndStatusTwo) {
  // The last form shows that a bad --idle-timeout value takes the same usage path as an unknown
  // option.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                    {"--charset=koi8"},
                                                    {"one", "two"},
                                                    {"--idle-timeout=soon"}}) {
    const ProgramRun run = run_program(arguments);
    // Every bad form must exit 2, leave standard output empty and print the usage line on standard
    // error; arguments[0] labels the form that failed.
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.output, "") << arguments[0];
    EXPECT_NE(run.error.find("usage: bbsdir [--charset=utf8|cp437|ascii]"), std::string::npos);
  }
}

TEST_F(BbsdirCommand, HelpAndVersionGoToStandardOutput) {
  // Help and version write only to standard output and exit 0; the version is the program name,
  // kProgramVersion and a newline.
  const ProgramRun help = run_program({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, help_text());
  EXPECT_EQ(help.error, "");
  const ProgramRun version = run_program({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "bbsdir " + std::string(kProgramVersion) + "\n");
}

TEST_F(BbsdirCommand, AFolderThatCannotBeOpenedEndsWithStatusOne) {
  testing::TempDataDir data;
  data.write_raw("plain-file", "x");
  // Both a missing path and a plain file count as a folder that cannot be opened.
  for (const std::string& folder :
       {(data.path() / "missing").string(), (data.path() / "plain-file").string()}) {
    const ProgramRun run = run_program({folder});
    EXPECT_EQ(run.status, 1) << folder;
    EXPECT_EQ(run.output, "") << folder;  // the terminal was never taken
    // The error must name the folder inside single quotes.
    EXPECT_NE(run.error.find("cannot open the folder '" + folder + "'"), std::string::npos);
  }
}

TEST_F(BbsdirCommand, RunsOnTheDataOfTheFolderNamed) {
  testing::TempDataDir data;
  testing::write_basic_directory(data, testing::numbered_boards(5));
  // The keys are a space, then CR; the output must hold Board 0's detail screen, and the run must
  // exit 0.
  const ProgramRun run = run_program({"--charset=ascii", data.path().string()}, " \r");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Detail of Board 0"), std::string::npos);
}

// The cp437 profile's last screen as the headless run's, replayed by a BBS
// client. When it reaches row 25, a line feed after it has made room for
// what follows: the screen shows it one row up.
void expect_cp437_final_screen(const std::string& output, const Frame& final_screen) {
  // The bytes are replayed as CP437, so the controls a BBS client draws as glyphs appear as
  // glyphs, and any it acts on must be known to the replay.
  testing::VtReplay terminal(kColumns, kRows, testing::VtReplay::Encoding::kCp437);
  ASSERT_NO_THROW(terminal.feed(output));
  Frame wanted = final_screen;
  // row_25_kept turns true when any cell in the headless screen's row 25 is visible. The client's
  // screen is then compared one row up: client row r against wanted row r + 1.
  bool row_25_kept = false;
  for (int c = 1; c <= kColumns; ++c)
    row_25_kept = row_25_kept || visible_in_final_screen(wanted.at(c, kRows));
  for (Cell& cell : wanted.cells)
    cell.glyph = cp437_wire_byte(cell.glyph);
  const int shift = row_25_kept ? 1 : 0;
  // With a shift of 1, client rows 1-23 meet wanted rows 2-24; with 0, rows 1-24 meet rows 1-24.
  // Row 25 of the client is never compared.
  for (int row = 1; row + shift < kRows; ++row)
    EXPECT_EQ(testing::trimmed_row(terminal.frame(), row),
              testing::trimmed_row(wanted, row + shift))
        << "row " << row;
}

// A whole run for a BBS terminal program: every byte keeps to the ANSI-BBS
// set, and the keys such programs send act as on the PC: each run below
// ends where its keys lead, the same place as the headless run's.
TEST_F(BbsdirCommand, Cp437RunKeepsToTheAnsiBbsSetAndTakesBbsKeys) {
  testing::TempDataDir data;
  testing::write_basic_directory(data, testing::numbered_boards(30));
  // The intro mixes the control bytes 0x01, 0x07 and 0x1B and several high bytes into its text, so
  // the output must carry each of them in a form the ANSI-BBS check accepts.
  data.write_strings("intro", {"Welcome \x01\x07 to the \xCD\xCD test \x1B\xB0\xB1\xB2"});
  struct KeyRun {
    const char* name;
    std::string sent;
    std::vector<int> pc_keys;
  };
  // Each run pairs the bytes a client sends with the PC keys the headless run gets: an extended
  // key is 0 followed by its code, so ESC[U and ESC[G both stand for 0, 0x51. In WholeSession a
  // lone ESC is key 27.
  const KeyRun runs[] = {
      {"PgDn", "\x1b[U", {0, 0x51}},
      {"ScoPgDn", "\x1b[G", {0, 0x51}},
      {"End", "\x1b[K", {0, 0x4F}},
      {"PgDnThenPgUp", "\x1b[U\x1b[V", {0, 0x51, 0, 0x49}},
      {"PgDnThenScoPgUp", "\x1b[U\x1b[I", {0, 0x51, 0, 0x49}},
      {"PgDnThenHome", "\x1b[U\x1b[H", {0, 0x51, 0, 0x47}},
      {"Delete", "\x7f", {0, 0x53}},
      {"WholeSession",
       "\x1b[U\x1b[K\x7f\x1b\x1b[V\r \x1b",
       {0, 0x51, 0, 0x4F, 0, 0x53, 27, 0, 0x49, 13, ' ', 27}},
  };
  for (const KeyRun& key_run : runs) {
    SCOPED_TRACE(key_run.name);
    const ProgramRun run =
        run_program({"--charset=cp437", data.path().string()}, " " + key_run.sent);
    EXPECT_EQ(run.status, 0);
    const auto problem = testing::find_ansi_bbs_violation(run.output);
    // An empty optional means no byte left the set; otherwise its text explains the failure.
    EXPECT_FALSE(problem.has_value()) << problem.value_or("");
    std::vector<int> keys{' '};
    keys.insert(keys.end(), key_run.pc_keys.begin(), key_run.pc_keys.end());
    expect_cp437_final_screen(run.output, run_headless(data.path(), keys).final_screen);
  }
}

}  // namespace
}  // namespace bbsdir

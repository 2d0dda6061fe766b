// bbsdir-data probe end to end. Every run of probe is inside a network
// namespace of its own (unshare --net, lo brought up) against boards the
// test starts there on 127.0.0.1 and ::1 (tests/probe/loopback_boards.py):
// nothing here can call out, and the lists probed name only loopback ports
// and localhost.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fixtures.h"
#include "skip_unless_ci.h"
#include "testing/file_text.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A JSON list entry of one board.
std::string board_json(const std::string& name, const std::string& services) {
  // Neither argument is escaped, so both must already be valid JSON text as given; services is a
  // comma-separated run of service objects pasted into the array.
  return "{\"name\": \"" + name + "\", \"service\": [" + services + "]}";
}

// The port goes in as a bare JSON number and the other two as unescaped strings.
std::string service_json(const std::string& protocol, const std::string& address, int port) {
  return "{\"protocol\": \"" + protocol + "\", \"address\": \"" + address +
         "\", \"port\": " + std::to_string(port) + "}";
}

// Returns the first board whose name matches exactly; throwing makes a missing board fail the test
// with its name instead of handing back nothing.
const tools::Board& board_named(const tools::Listing& listing, const std::string& name) {
  for (const tools::Board& board : listing.boards)
    if (board.name == name) return board;
  throw std::runtime_error("no board " + name);
}

// Each test gets its own temporary folder (dir_) that holds the list, the imported tree and the
// captured output of every probe run.
class Probe : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = program_in_build("bbsdir-data");
    // The three checks go from the built tool, to the kernel letting this user make a network
    // namespace, to the commands the namespace shell needs; off CI each missing one skips the
    // test.
    if (!fs::exists(tool_)) SKIP_UNLESS_CI("needs the built bbsdir-data (BBSDIR_BUILD)");
    if (run_shell("unshare --net true 2>/dev/null") != 0)
      SKIP_UNLESS_CI("this user may not make a network namespace (unshare --net)");
    if (run_shell("command -v python3 >/dev/null && command -v ip >/dev/null") != 0)
      SKIP_UNLESS_CI("needs python3 and ip");
    // Unlike the checks above, a missing BBSDIR_SOURCE fails the test outright.
    const char* source = std::getenv("BBSDIR_SOURCE");
    ASSERT_NE(source, nullptr);
    boards_script_ = fs::path(source) / "tests/probe/loopback_boards.py";
  }

  fs::path path(const std::string& name) const { return dir_.path() / name; }

  // Writes the list to list.json, replacing any earlier one, and imports it into tree with options
  // placed before the two positional arguments.
  void import(const std::string& list, const std::string& tree,
              std::vector<std::string> options = {}) {
    std::ofstream(path("list.json")) << list;
    std::vector<std::string> args = {"import", "--format", "json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path("list.json").string());
    args.push_back(path(tree).string());
    // A failed ASSERT returns from import only; the calling test carries on with whatever tree
    // exists.
    const ToolRun run = run_tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  // Runs `probe ARGS` in a network namespace of its own; with `boards`,
  // beside the loopback boards. `setup` runs there first (a mount, say).
  ToolRun probe(const std::vector<std::string>& args, bool boards = true,
                const std::string& setup = "", const char* namespaces = "--net") {
    // Every argument is shell-quoted because the whole command later goes to sh -c as one string.
    std::string command = quoted_path(tool_) + " probe";
    for (const std::string& arg : args)
      command += " " + quoted_path(arg);
    if (boards) {
      // With boards, the loopback boards script wraps the probe: whatever follows -- is the
      // command it runs beside the boards.
      std::string script = "python3 " + quoted_path(boards_script_);
      const fs::path bbsdir = program_in_build("bbsdir");
      const fs::path data = bbsdir.parent_path() / "sample";
      // The bbsdir program and its sample are passed only when both exist; the first test checks
      // The Directory Itself only when bbsdir exists.
      if (fs::exists(bbsdir) && fs::exists(data))
        script += " --bbsdir " + quoted_path(bbsdir) + " --data " + quoted_path(data);
      command = script + " -- " + command;
    } else {
      // Without the boards script nothing else brings lo up, so the shell does it before probing.
      command = "ip link set lo up && " + command;
    }
    // Joined with && so a failed setup step, such as a mount, keeps the probe from running.
    if (!setup.empty()) command = setup + " && " + command;
    // namespaces is pasted unquoted so it can carry several flags, such as --net --mount; both
    // output streams go to files in dir_, which each run overwrites.
    const std::string line = std::string("unshare ") + namespaces + " sh -c " +
                             quoted_path(command) + " >" + quoted_path(path("out")) + " 2>" +
                             quoted_path(path("err"));
    ToolRun run;
    // The status is that of the whole unshare line, so a failing setup step shows here too.
    run.status = run_shell(line);
    run.out = file_text(path("out"));
    run.err = file_text(path("err"));
    return run;
  }

  // tool_ is the built bbsdir-data; boards_script_ is set in SetUp and used by every call with
  // boards.
  fs::path tool_, boards_script_;
  TempDataDir dir_;
};

// One board for every kind of loopback board, and a dial-up line.
std::string every_kind_of_board() {
  // Eleven boards on ports 2301 to 2312, one service each except Loopback Lights (plus a modem
  // line) and Secure Shell (ssh and rlogin): thirteen services in all. What each port does comes
  // from the boards script; the outcomes below tell them apart.
  return "[" +
         board_json("Loopback Lights", service_json("telnet", "127.0.0.1", 2301) + ", " +
                                           "{\"protocol\": \"modem\", \"address\": "
                                           "\"+1 555 0100\"}") +
         ", " + board_json("The Directory Itself", service_json("telnet", "127.0.0.1", 2302)) +
         ", " + board_json("Silent Night", service_json("telnet", "127.0.0.1", 2303)) + ", " +
         board_json("Closed Door", service_json("telnet", "127.0.0.1", 2304)) + ", " +
         board_json("Quick Exit", service_json("telnet", "127.0.0.1", 2305)) + ", " +
         board_json("Slow Drip", service_json("telnet", "127.0.0.1", 2306)) + ", " +
         board_json("Fire Hose", service_json("raw", "127.0.0.1", 2307)) + ", " +
         board_json("Option Loop", service_json("telnet", "127.0.0.1", 2308)) + ", " +
         board_json("Secure Shell", service_json("ssh", "127.0.0.1", 2309) + ", " +
                                        service_json("rlogin", "127.0.0.1", 2312)) +
         ", " + board_json("Six Lights", service_json("telnet", "::1", 2310)) + ", " +
         board_json("Four Lights", service_json("telnet", "localhost", 2311)) + "]";
}

TEST_F(Probe, RecordsWhatEveryKindOfBoardDid) {
  import(every_kind_of_board(), "src");
  const auto started = Clock::now();
  // With a 2 s timeout, calls made one after another could take a timeout each; the 8 s bound
  // below holds only if they overlap.
  const ToolRun run = probe({path("src").string(), "--timeout", "2"});
  const auto took = Clock::now() - started;
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.err, "");  // no terminal: no progress
  // The calls run side by side: about one timeout in all, not one each.
  EXPECT_LT(took, std::chrono::seconds(8));

  // Reads back the tree probe rewrote, so every check below is what probe stored, not what it
  // printed.
  const tools::Listing listing = listing_of(path("src"));
  const struct {
    const char* board;
    const char* outcome;
  } expected[] = {
      {"Loopback Lights", "answered"}, {"Silent Night", "no answer"}, {"Closed Door", "refused"},
      {"Quick Exit", "closed"},        {"Slow Drip", "answered"},     {"Fire Hose", "answered"},
      {"Option Loop", "answered"},     {"Secure Shell", "answered"},  {"Six Lights", "answered"},
      {"Four Lights", "answered"},
  };
  // Only each board's first service is checked; the message names the address so a mismatch shows
  // which address or name was tried.
  for (const auto& e : expected)
    EXPECT_EQ(board_named(listing, e.board).services.at(0).check.outcome, e.outcome)
        << e.board << " at " << board_named(listing, e.board).services.at(0).address;

  const tools::Board& lights = board_named(listing, "Loopback Lights");
  const tools::ServiceCheck& check = lights.services[0].check;
  // checked is a 20-character stamp whose first 10 characters are what last_answered keeps for a
  // service that answered.
  EXPECT_EQ(check.checked.size(), 20u) << check.checked;
  EXPECT_EQ(check.last_answered, check.checked.substr(0, 10));
  EXPECT_GE(check.connect_ms, 0);
  EXPECT_EQ(check.software, "Synchronet");
  EXPECT_EQ(lights.software, "Synchronet");  // the list gave none
  // The modem line is listed but not called, so its outcome is not checked rather than a failure.
  EXPECT_EQ(lights.services[1].check.outcome, "not checked");
  // The screen path is built from the board's detail name under logins/; the ASSERT keeps
  // file_text from reading an unexpected path.
  ASSERT_EQ(check.login_screen, "logins/" + lights.detail + ".ans");
  const std::string screen = file_text(path("src") / check.login_screen);
  // It negotiated as an ANSI terminal of 80x25, and no command is left in
  // the screen kept.
  EXPECT_NE(screen.find("Terminal ANSI, window 80x25"), std::string::npos) << screen;
  // 0xFF is the telnet command byte (IAC); finding none means negotiation was taken out of the
  // stored screen.
  EXPECT_EQ(screen.find('\xff'), std::string::npos);

  const tools::Board& silent = board_named(listing, "Silent Night");
  // A board that never answered gets no last-answered day and no screen file.
  EXPECT_EQ(silent.services[0].check.last_answered, "");
  EXPECT_EQ(silent.services[0].check.login_screen, "");

  const tools::Board& hose = board_named(listing, "Fire Hose");
  // The screen kept for Fire Hose is capped at 64 KiB.
  EXPECT_LE(fs::file_size(path("src") / hose.services[0].check.login_screen), 64u * 1024);
  const tools::Board& drip = board_named(listing, "Slow Drip");
  // Slow Drip still counts as answered while its kept screen stays within 20 bytes.
  EXPECT_LE(fs::file_size(path("src") / drip.services[0].check.login_screen), 20u);

  const tools::Board& ssh = board_named(listing, "Secure Shell");
  // Over ssh the software is found without keeping a login screen.
  EXPECT_EQ(ssh.services[0].check.software, "Mystic");
  EXPECT_EQ(ssh.services[0].check.login_screen, "");
  EXPECT_EQ(ssh.services[1].check.outcome, "answered");  // rlogin: a connection is enough

  const tools::Board& real = board_named(listing, "The Directory Itself");
  // Matches the condition under which probe() hands bbsdir to the boards script.
  if (fs::exists(program_in_build("bbsdir"))) {
    EXPECT_EQ(real.services[0].check.outcome, "answered");
    EXPECT_FALSE(real.services[0].check.login_screen.empty());
  }

  // 13 counts every listed service, the modem line included: 2+1+1+1+1+1+1+1+2+1+1.
  EXPECT_NE(run.out.find("called 13 services in "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("wrote " + path("src").string()), std::string::npos) << run.out;
}

// The second check finds every board gone: they keep the day they last
// answered, their login screen, and the software found before.
TEST_F(Probe, ABoardGoneQuietKeepsWhatTheLastCheckFound) {
  import("[" + board_json("Loopback Lights", service_json("telnet", "127.0.0.1", 2301)) + "]",
         "src");
  // The first run, beside the boards, records an answer.
  ASSERT_EQ(probe({path("src").string(), "--timeout", "1"}).status, 0);
  const tools::Board first = listing_of(path("src")).boards.at(0);
  ASSERT_EQ(first.services[0].check.outcome, "answered");

  // With boards false nothing listens on the port, so this call is refused.
  const ToolRun again = probe({path("src").string(), "--timeout", "1"}, false);
  ASSERT_EQ(again.status, 0) << again.err;
  const tools::Board second = listing_of(path("src")).boards.at(0);
  const tools::ServiceCheck& check = second.services[0].check;
  EXPECT_EQ(check.outcome, "refused");
  // A refusal replaces the outcome but keeps the day last answered, the screen path and the screen
  // file.
  EXPECT_EQ(check.last_answered, first.services[0].check.last_answered);
  EXPECT_EQ(check.login_screen, first.services[0].check.login_screen);
  EXPECT_TRUE(fs::exists(path("src") / check.login_screen));
  // The board's software from the first run stays, since a refused call finds none.
  EXPECT_EQ(second.software, "Synchronet");
}

// A name the resolver does not know. The namespace's resolver reads only a
// hosts file that lacks localhost, so the list still names nothing but
// localhost and nothing is asked of any name server.
TEST_F(Probe, ANameNoResolverKnowsIsNameNotFound) {
  import("[" + board_json("Nowhere Known", service_json("telnet", "localhost", 2301)) + "]", "src");
  // The hosts file has no entries, so localhost resolves to nothing.
  std::ofstream(path("hosts")) << "# no names\n";
  // With hosts: files only, lookup never turns to DNS.
  std::ofstream(path("nsswitch.conf")) << "hosts: files\n";
  // Bind mounts over /etc need a mount namespace of their own, hence --net --mount below; the
  // host's files stay as they are.
  const std::string setup = "mount --bind " + quoted_path(path("hosts")) + " /etc/hosts && " +
                            "mount --bind " + quoted_path(path("nsswitch.conf")) +
                            " /etc/nsswitch.conf";
  const ToolRun run =
      probe({path("src").string(), "--timeout", "1"}, false, setup, "--net --mount");
  ASSERT_EQ(run.status, 0) << run.err;
  const tools::ServiceCheck check = listing_of(path("src")).boards.at(0).services.at(0).check;
  // A failed lookup is an outcome of its own, apart from refused or no answer.
  EXPECT_EQ(check.outcome, "name not found");
  EXPECT_EQ(check.last_answered, "");
}

// The next edition imported over a probed tree keeps what the checks found
// for the services still listed; a board new to the list has no check yet.
TEST_F(Probe, AnImportOverAProbedTreeKeepsWhatTheChecksFound) {
  const std::string lights =
      board_json("Loopback Lights", service_json("telnet", "127.0.0.1", 2301));
  import("[" + lights + "]", "src");
  ASSERT_EQ(probe({path("src").string(), "--timeout", "1"}).status, 0);
  const tools::ServiceCheck first = listing_of(path("src")).boards.at(0).services.at(0).check;
  ASSERT_EQ(first.outcome, "answered");
  // Kept so the screen file can be compared byte for byte after the reimport.
  const std::string screen = file_text(path("src") / first.login_screen);

  import("[" + board_json("Fresh Face", service_json("telnet", "127.0.0.1", 2399)) + ", " + lights +
             "]",
         "src");
  const tools::Listing listing = listing_of(path("src"));
  const tools::Board& kept = board_named(listing, "Loopback Lights");
  // The reimport matches the service still listed and carries its check over unchanged.
  EXPECT_EQ(kept.services.at(0).check.last_answered, first.last_answered);
  EXPECT_EQ(kept.services.at(0).check.outcome, "answered");
  ASSERT_EQ(kept.services.at(0).check.login_screen, first.login_screen);
  EXPECT_EQ(file_text(path("src") / first.login_screen), screen);
  // The board's generated detail text gains a Last check section from the carried-over check.
  EXPECT_NE(file_text(path("src") / "details" / (kept.detail + ".txt")).find("Last check"),
            std::string::npos);
  // Fresh Face was never probed, so its checked stamp is empty.
  EXPECT_EQ(board_named(listing, "Fresh Face").services.at(0).check.checked, "");
}

// What import made stays: its layout (software in group 0, not where the
// importer's own layout puts it), the boards new this edition, the intro's
// count of boards new and gone, the title and the hand edits; the tree
// still builds.
TEST_F(Probe, KeepsTheLayoutAndTheNewsOfTheImport) {
  // Like board_json but with a software field, so the layout can group boards by software.
  const auto board = [](const std::string& name, const std::string& software, int port) {
    return "{\"name\": \"" + name + "\", \"software\": \"" + software + "\", \"service\": [" +
           service_json("telnet", "127.0.0.1", port) + "]}";
  };
  import("[" + board("Harbor Lights", "Synchronet", 2401) + ", " +
             board("Old Timer", "Mystic BBS", 2402) + "]",
         "old");
  // Group 0 keeps only the two software names listed, in that order. src is imported with old as
  // the previous edition, so Night Owl counts as new and Old Timer as gone.
  std::ofstream(path("layout")) << "group 0 software keep Synchronet, Mystic BBS\n"
                                   "group 2 region\n"
                                   "group 5 none\n";
  import("[" + board("Harbor Lights", "Synchronet", 2401) + ", " +
             board("Night Owl", "Mystic BBS", 2403) + "]",
         "src",
         {"--layout", path("layout").string(), "--previous", path("old").string(), "--title",
          "Harbor Edition"});
  fs::create_directories(path("src/overrides/screens"));
  std::ofstream(path("src/overrides/screens/bye.txt")) << "See you.\n";
  // Every file before probe, to show probe changes only what the checks found.
  const auto before = folder_snapshot(path("src"));
  ASSERT_EQ(before.count("layout.txt"), 1u);

  const ToolRun run = probe({path("src").string(), "--timeout", "1"}, false);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto after = folder_snapshot(path("src"));
  // layout.txt is unchanged, so the import's layout is not replaced by the importer's own.
  EXPECT_EQ(after.at("layout.txt"), before.at("layout.txt"));
  const std::string& page0 = after.at("pages/select.0.txt");
  // Software stays on page 0 as options 5 and 6 with values 1 and 2, in the order of the keep
  // list.
  EXPECT_NE(page0.find("option 5 1 Synchronet\n"), std::string::npos) << page0;
  EXPECT_NE(page0.find("option 6 2 Mystic BBS\n"), std::string::npos) << page0;
  // Page 1 still offers New this edition, and the intro still counts one new and one gone board
  // against old.
  EXPECT_NE(after.at("pages/select.1.txt").find("New this edition"), std::string::npos);
  EXPECT_NE(after.at("screens/intro.txt").find("1 new, 1 gone"), std::string::npos);
  EXPECT_NE(after.at("screens/intro.txt").find("Harbor Edition"), std::string::npos);
  // Hand edits under overrides/ stay as written.
  EXPECT_EQ(after.at("overrides/screens/bye.txt"), "See you.\n");
  // Run without boards, so the second board's call is refused and recorded.
  EXPECT_EQ(listing_of(path("src")).boards.at(1).services.at(0).check.outcome, "refused");
  // build must still accept the tree probe wrote.
  EXPECT_EQ(run_tool({"build", path("src").string(), path("data").string()}).status, 0);
}

TEST_F(Probe, BadInputStopsBeforeAnyCallAndWritesNothing) {
  import("[" + board_json("Harbor Lights", service_json("telnet", "127.0.0.1", 2401)) + "]", "src");
  // A tree without boards.json.
  fs::create_directory(path("hand-made"));
  // boards.txt alone is not enough, because probe reads boards.json.
  std::ofstream(path("hand-made/boards.txt")) << "";
  // A board without an address, by a hand edit of boards.json.
  fs::copy(path("src"), path("no-address"), fs::copy_options::recursive);
  {
    // Only the first address is blanked, giving one board with an empty telnet address.
    std::string json = file_text(path("no-address/boards.json"));
    const std::string address = "\"address\": \"127.0.0.1\"";
    ASSERT_NE(json.find(address), std::string::npos) << json;
    json.replace(json.find(address), address.size(), "\"address\": \"\"");
    std::ofstream(path("no-address/boards.json"), std::ios::trunc) << json;
  }
  // Taken to prove the failed run leaves this tree as it was.
  const auto unchanged = folder_snapshot(path("no-address"));
  const struct {
    const char* name;
    std::string tree;
    std::string setup;
    std::string message;
  } cases[] = {
      {"no boards.json", path("hand-made").string(), "",
       "error: no boards.json: probe needs a source tree made by `bbsdir-data import`"},
      {"no address", path("no-address").string(), "",
       "board \"Harbor Lights\": error: its telnet service has no address"},
      {"a read-only tree", path("src").string(),
       "mount --bind " + quoted_path(path("src")) + " " + quoted_path(path("src")) +
           " && mount -o remount,bind,ro " + quoted_path(path("src")),
       "cannot be written: Read-only file system"},
  };
  for (const auto& c : cases) {
    // Cases with setup need --mount for their bind mounts; the others need only --net.
    const ToolRun run =
        probe({c.tree}, false, c.setup, c.setup.empty() ? "--net" : "--net --mount");
    // Bad input exits 1 with nothing on standard output; command-line errors in
    // TellsAWrongCommandLine exit 2.
    EXPECT_EQ(run.status, 1) << c.name << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
  EXPECT_EQ(folder_snapshot(path("no-address")), unchanged);
  // The read-only case made no logins folder in src.
  EXPECT_FALSE(fs::exists(path("src/logins")));
}

// The seconds probe says its calls took ("called 4 services in 2.0 s").
double calls_took(const std::string& out) {
  const std::size_t in = out.find(" in ");
  // Reads the number after the first " in "; std::stod stops at the space before s, so "... in 2.0
  // s" gives 2.0, and output without " in " gives -1, which fails every lower bound.
  return in == std::string::npos ? -1 : std::stod(out.substr(in + 4));
}

// Four boards that each hold a call to its deadline: one at a time they
// take four deadlines, side by side about one.
TEST_F(Probe, MakesAtMostJobsCallsAtOnce) {
  import("[" + board_json("Silent A", service_json("telnet", "127.0.0.1", 2303)) + ", " +
             board_json("Silent B", service_json("telnet", "::1", 2303)) + ", " +
             board_json("Silent C", service_json("telnet", "127.0.0.1", 2312)) + ", " +
             board_json("Silent D", service_json("telnet", "::1", 2312)) + "]",
         "src");
  // Four calls each held to the 0.5 s deadline, one at a time: at least 2 s, with 0.05 s of slack.
  const ToolRun one = probe({path("src").string(), "--timeout", "0.5", "--jobs", "1"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_GE(calls_took(one.out), 1.95) << one.out;
  // With the default jobs all four overlap: about one 0.5 s deadline, below 1.5 s.
  const ToolRun all = probe({path("src").string(), "--timeout", "0.5"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_GE(calls_took(all.out), 0.45) << all.out;
  EXPECT_LT(calls_took(all.out), 1.5) << all.out;
  // The summary counts outcomes by kind.
  EXPECT_NE(all.out.find("4 no answer"), std::string::npos) << all.out;
}

// On a terminal (script(1) gives it one) standard error shows the calls
// done, answered and to go; elsewhere nothing (see the first test).
TEST_F(Probe, ShowsProgressOnATerminal) {
  // script gives probe a pseudo-terminal, the only way the progress line appears.
  if (run_shell("command -v script >/dev/null") != 0) SKIP_UNLESS_CI("needs script (util-linux)");
  import("[" + board_json("Loopback Lights", service_json("telnet", "127.0.0.1", 2301)) + "]",
         "src");
  // The probe's standard output goes to /dev/null, so only what it writes to standard error
  // reaches the terminal.
  const std::string probe_line =
      quoted_path(tool_) + " probe " + quoted_path(path("src")) + " --timeout 1 >/dev/null";
  // script -qec runs the probe line on the terminal and exits with its status; the transcript goes
  // to /dev/null, so the progress reaches seen only through script's own output.
  const std::string command = "python3 " + quoted_path(boards_script_) + " -- script -qec " +
                              quoted_path(probe_line) + " /dev/null";
  ASSERT_EQ(run_shell("unshare --net sh -c " + quoted_path(command) + " >" +
                      quoted_path(path("seen")) + " 2>&1"),
            0);
  // One call to the one board: 1 done, 1 answered, 0 to go.
  EXPECT_NE(file_text(path("seen")).find("1 of 1 calls done, 1 answered, 0 to go"),
            std::string::npos)
      << file_text(path("seen"));
}

TEST_F(Probe, TellsAWrongCommandLine) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "SRC is required"},
      {{"src", "--jobs", "0"}, "--jobs takes 1 to 1024"},
      {{"src", "--timeout", "0"}, "--timeout takes more than 0"},
  };
  for (const auto& c : cases) {
    // No boards are needed, because the command line is refused before any call.
    const ToolRun run = probe(c.args, false);
    // Command-line errors exit 2.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace bbsdir::testing

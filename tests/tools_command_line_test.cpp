// Every bbsdir-data command reads its command line the same way: --help
// shows its usage, an unknown option is a usage error told on standard
// error, an option's value may follow an equals sign or come as the next
// argument, and `--` ends the options.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "imported_tree_fixture.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// Each command, with something its own help names.
const struct {
  // in_help is a fragment the command's own help must contain, so each help is shown to be that
  // command's and not a shared text.
  std::string command;
  std::string in_help;
} kCommands[] = {
    {"build", "SRC DEST"},     {"unpack", "DATA SRC"},          {"check", "DATA"},
    {"show", "--png OUT.png"}, {"web", "--base-url URL"},       {"export", "--to FORMAT"},
    {"diff", "--json"},        {"import", "--sort name|input"},
};

TEST(ToolsCommandLine, EveryCommandShowsHelpAndRefusesUnknownOptions) {
  for (const auto& [command, in_help] : kCommands) {
    // Help goes to standard output with status kExitOk and nothing on standard error; -h must give
    // the very same text.
    const ToolRun help = run_tool({command, "--help"});
    EXPECT_EQ(help.status, tools::kExitOk) << command;
    EXPECT_TRUE(help.out.starts_with("usage: bbsdir-data " + command + " ")) << help.out;
    EXPECT_NE(help.out.find(in_help), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "") << command;
    EXPECT_EQ(run_tool({command, "-h"}).out, help.out) << command;

    // An unknown option prints nothing on standard output and two lines on standard error: the
    // complaint, then a pointer to the command's --help.
    const ToolRun unknown = run_tool({command, "--no-such-option"});
    EXPECT_EQ(unknown.status, tools::kExitUsage) << command;
    EXPECT_EQ(unknown.out, "") << command;
    EXPECT_EQ(unknown.err, "bbsdir-data " + command +
                               ": unknown option --no-such-option\n"
                               "Try 'bbsdir-data " +
                               command + " --help'.\n");
  }
}

TEST(ToolsCommandLine, TopLevelHelpListsEveryCommand) {
  // The three spellings of top-level help must all succeed and list every command in kCommands.
  for (const char* asked : {"--help", "-h", "help"}) {
    const ToolRun run = run_tool({asked});
    EXPECT_EQ(run.status, tools::kExitOk) << asked;
    EXPECT_TRUE(run.out.starts_with("usage: bbsdir-data COMMAND")) << run.out;
    EXPECT_EQ(run.err, "") << asked;
    for (const auto& entry : kCommands)
      EXPECT_NE(run.out.find("\n  " + entry.command + " "), std::string::npos) << entry.command;
  }
  // Only the first line of standard error is compared for these, since the lines after it are not
  // fixed by this test.
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } errors[] = {
      {{}, "bbsdir-data: no command given"},
      {{"frobnicate"}, "bbsdir-data: unknown command \"frobnicate\""},
      {{"--frobnicate"}, "bbsdir-data: unknown command \"--frobnicate\""},
  };
  for (const auto& c : errors) {
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.status, tools::kExitUsage) << c.first_line;
    EXPECT_EQ(run.out, "");
    // When standard error has no newline, find gives npos and substr keeps the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line);
  }
}

// The same run with "--opt=value" and with "--opt value" gives the same
// status, messages and result (a file written, or standard output), for one
// option of each command whose options take a value.
TEST(ToolsCommandLine, ValueAfterEqualsSignOrAsNextArgument) {
  TempDataDir data_dir, work;
  write_basic_directory(data_dir, numbered_boards(2));
  const std::string data = data_dir.path().string(), out = work.path().string();
  const std::string tree = out + "/tree";
  write_imported_tree(tree);
  // The list for import has two boards, neither of them among the five in the imported tree, which
  // the import case's report counts as 2 new and 5 gone.
  write_tree(work.path(), {{"list.lst",
                            "[Zeta]\nAddress=zeta.example.org\n"
                            "[Alpha]\nAddress=alpha.example.org\n"}});
  const struct {
    std::vector<std::string> before;
    std::string option;
    std::string value;
    std::vector<std::string> after;
    // An empty path means the run's result is what it writes on standard output.
    fs::path result;  // empty: standard output
    std::string shows;
  } cases[] = {
      {{"show", data + "/intro"}, "--png", out + "/intro.png", {}, out + "/intro.png", "PNG"},
      {{"web", data, out + "/site"},
       "--base-url",
       "https://example.org/bbs",
       {},
       out + "/site/board-1.html",
       "https://example.org/bbs/board-1.html"},
      {{"export", tree}, "--to", "csv", {}, {}, "name,"},
      {{"import"},
       "--previous",
       tree,
       {out + "/list.lst", out + "/src"},
       {},
       "since " + tree + ": 2 new, 5 gone"},
  };
  for (const auto& c : cases) {
    std::vector<ToolRun> runs;
    std::vector<std::string> results;
    // The "=" form runs first, so runs[0] and results[0] belong to it.
    for (const bool joined : {true, false}) {
      std::vector<std::string> args = c.before;
      if (joined) {
        args.push_back(c.option + "=" + c.value);
      } else {
        args.insert(args.end(), {c.option, c.value});
      }
      args.insert(args.end(), c.after.begin(), c.after.end());
      runs.push_back(run_tool(args));
      // Both forms write to the same path, so each result is read right after its own run, before
      // the next run overwrites it.
      results.push_back(c.result.empty() ? runs.back().out : file_text(c.result));
    }
    // Only the first run is checked for success and content; the second need only match it in
    // every respect.
    EXPECT_EQ(runs[0].status, tools::kExitOk) << c.option << ": " << runs[0].err;
    EXPECT_NE(results[0].find(c.shows), std::string::npos) << c.option << ": " << results[0];
    EXPECT_EQ(runs[1].status, runs[0].status) << c.option;
    EXPECT_EQ(runs[1].out, runs[0].out) << c.option;
    EXPECT_EQ(runs[1].err, runs[0].err) << c.option;
    EXPECT_EQ(results[1], results[0]) << c.option;
  }
}

TEST(ToolsCommandLine, DoubleDashEndsTheOptions) {
  // After "--", "--help" is a file operand, so show tries to read a file of that name and fails
  // with a data error instead of showing help.
  const ToolRun run = run_tool({"show", "--", "--help"});
  EXPECT_EQ(run.status, tools::kExitDataError);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "--help: error: cannot be read\n");
}

}  // namespace
}  // namespace bbsdir::testing

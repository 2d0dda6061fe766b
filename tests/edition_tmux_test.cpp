// The real program on a directory that is republished while a caller reads
// it: the caller reads the edition it started with to the end, and the next
// caller gets the new one. Skipped when tmux or the built program is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures.h"
#include "formats/data_names.h"
#include "skip_unless_ci.h"
#include "testing/file_text.h"
#include "tmux_session.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// Texts of the sample's screens: the intro, the menu and the details of the
// first two boards of the menu.
constexpr const char* kIntro = "Sixty boards, from the Atlantic";
constexpr const char* kMenu = "BULLETIN BOARD DIRECTORY";
constexpr const char* kFirstBoard = "Portland, Maine";
constexpr const char* kSecondBoard = "Albany, New York";
// The second board's telephone number in each edition.
constexpr const char* kOldNumber = "(518) 555-0173";
constexpr const char* kNewNumber = "(518) 555-0199";
constexpr const char* kSecondBoardDetail = "details/lighthouse-keeper.txt";

void copy_data_files(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (is_data_file_name(entry.path().filename().string()))
      fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// The sample's sources with the second board's number changed.
void write_new_sources(const fs::path& work) {
  const fs::path sample = fs::path(std::getenv("BBSDIR_SOURCE")) / "sample";
  const fs::path sources = work / "sources";
  fs::create_directory(sources);
  fs::copy_file(sample / "boards.txt", sources / "boards.txt");
  for (const char* folder : {"details", "screens", "pages"})
    fs::copy(sample / folder, sources / folder, fs::copy_options::recursive);
  std::string detail = file_text(sources / kSecondBoardDetail);
  const std::size_t at = detail.find(kOldNumber);
  ASSERT_NE(at, std::string::npos) << "the sample's second board has another number";
  detail.replace(at, std::string(kOldNumber).size(), kNewNumber);
  write_tree(sources, {{kSecondBoardDetail, detail}});
}

// Publishes the new edition over the live folder as a publisher does, with
// the real bbsdir-data.
int publish(const fs::path& sources, const fs::path& live) {
  const std::string command = shell_quoted(program_in_build("bbsdir-data").string()) + " build " +
                              shell_quoted(sources.string()) + " " + shell_quoted(live.string()) +
                              " 2>/dev/null";
  return std::system(command.c_str());
}

bool pane_contains(const TmuxSession& pane, const std::string& text) {
  for (const std::string& line : pane.text()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

::testing::AssertionResult comes_up(const TmuxSession& pane, const std::string& text) {
  if (TmuxSession::eventually([&] { return pane_contains(pane, text); }))
    return ::testing::AssertionSuccess();
  std::string shown;
  for (const std::string& line : pane.text())
    shown += line + "\n";
  return ::testing::AssertionFailure() << "no \"" << text << "\" in:\n" << shown;
}

class Republishing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::program()) SKIP_UNLESS_CI("needs tmux and the built bbsdir (BBSDIR_BUILD)");
    live_ = work_.path() / "directory";
    copy_data_files(program_in_build("sample"), live_);
    ASSERT_NO_FATAL_FAILURE(write_new_sources(work_.path()));
    // The folder is named by its path, as a server names it: a session
    // started inside the folder would stay on it through its working folder.
    work_.write_raw("run-bbsdir", "#!/bin/sh\nexec '" + program_in_build().string() + "' '" +
                                      live_.string() + "'\n");
    fs::permissions(work_.path() / "run-bbsdir", fs::perms::owner_all);
  }

  // Starts a caller's session; it waits on the menu.
  std::unique_ptr<TmuxSession> caller_on_menu() const {
    auto pane = std::make_unique<TmuxSession>(work_.path(), 80, 25, work_.path() / "run-bbsdir");
    EXPECT_TRUE(comes_up(*pane, kIntro)) << "intro";
    pane->send_key("Space");
    EXPECT_TRUE(comes_up(*pane, kMenu)) << "menu";
    return pane;
  }

  TempDataDir work_;
  fs::path live_;
};

TEST_F(Republishing, ACallerReadsTheEditionItStartedWithAndTheNextCallerTheNewOne) {
  const auto caller = caller_on_menu();
  caller->send_key("Enter");
  ASSERT_TRUE(comes_up(*caller, kFirstBoard)) << "the first board's detail";
  const int before = static_cast<int>(names_in(work_.path()).size());
  ASSERT_EQ(publish(work_.path() / "sources", live_), 0);
  // The edition the caller is on waits beside the new one.
  EXPECT_EQ(static_cast<int>(names_in(work_.path()).size()), before + 1);
  caller->send_key("Space");
  ASSERT_TRUE(comes_up(*caller, kMenu)) << "back on the menu";
  caller->send_key("Down");
  caller->send_key("Enter");
  ASSERT_TRUE(comes_up(*caller, kSecondBoard)) << "the second board's detail";
  EXPECT_TRUE(pane_contains(*caller, kOldNumber));
  EXPECT_FALSE(pane_contains(*caller, kNewNumber));

  const auto next_caller = caller_on_menu();
  next_caller->send_key("Down");
  next_caller->send_key("Enter");
  ASSERT_TRUE(comes_up(*next_caller, kSecondBoard)) << "the second board's detail";
  EXPECT_TRUE(pane_contains(*next_caller, kNewNumber));

  // Once their callers have gone, the next publishing removes the old editions.
  for (const TmuxSession* pane : {caller.get(), next_caller.get()}) {
    pane->send_key("Escape");  // from the detail screen back to the menu
    ASSERT_TRUE(comes_up(*pane, kMenu)) << "back on the menu";
    pane->send_key("Escape");  // and out, through the farewell screen
    ASSERT_TRUE(TmuxSession::eventually([&] { return pane->exit_status().has_value(); }));
  }
  ASSERT_EQ(publish(work_.path() / "sources", live_), 0);
  EXPECT_EQ(static_cast<int>(names_in(work_.path()).size()), before);
}

}  // namespace
}  // namespace bbsdir::testing

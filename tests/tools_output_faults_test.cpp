// The real bbsdir-data with faults injected: past a file size limit, on a
// full or read-only file system, killed in the middle, and beside a second
// run. Each time the earlier outputs survive byte for byte, and nothing is
// left beside them once the next run has been.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "testing/file_text.h"
#include "tools/base/file_output.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class OutputFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = program_in_build("bbsdir-data");
    if (!fs::exists(tool_)) GTEST_SKIP() << "needs the built bbsdir-data (BBSDIR_BUILD)";
    const char* source = std::getenv("BBSDIR_SOURCE");
    ASSERT_NE(source, nullptr);
    sample_ = fs::path(source) / "sample";
    // The second edition: the sample with another intro.
    fs::copy(sample_, dir_.path() / "src2", fs::copy_options::recursive);
    fs::remove(dir_.path() / "src2/CMakeLists.txt");
    std::ofstream(dir_.path() / "src2/screens/intro.txt", std::ios::app) << "A second edition.\n";
  }

  std::string tool() const { return quoted_path(tool_); }
  fs::path source_dir() const { return sample_.parent_path(); }

  fs::path tool_, sample_;
  TempDataDir dir_;
};

TEST_F(OutputFaults, BuildPastAFileSizeLimitLeavesTheEarlierEdition) {
  const fs::path data = dir_.path() / "data";
  ASSERT_EQ(run_shell(tool() + " build " + quoted_path(sample_) + " " + quoted_path(data) +
                      " 2>/dev/null"),
            0);
  const auto before = folder_snapshot(data);
  const fs::path messages = dir_.path() / "messages";
  EXPECT_EQ(run_shell("ulimit -f 2; " + tool() + " build " + quoted_path(dir_.path() / "src2") +
                      " " + quoted_path(data) + " 2>" + quoted_path(messages)),
            1);
  EXPECT_NE(file_text(messages).find("File too large"), std::string::npos) << file_text(messages);
  EXPECT_EQ(folder_snapshot(data), before);
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"data", "messages", "src2"}));
}

// A list of `count` invented boards, big enough that import and build take a
// while.
void write_big_list(const fs::path& path, int count) {
  std::ofstream out(path);
  out << "Name,Host,Port,Protocol,City,State,Country,Software,Description\n";
  for (int i = 0; i < count; ++i)
    out << "Board " << i << ",b" << i << ".example.net,23,telnet,Town " << i % 97 << ",ST,USA,Soft "
        << i % 13 << ",A board invented for a test of its own\n";
}

// Waits until a staging folder shows beside `name` in `parent`.
bool staging_appears(const fs::path& parent, const std::string& name) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    for (const std::string& entry : names_in(parent))
      if (entry.rfind("." + name + ".bbsdir-", 0) == 0 && entry != "." + name + ".bbsdir-lock")
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The number of detail files a folder holds: "fileNNNN" in a data folder,
// details/ in a source tree.
int detail_files(const std::map<std::string, std::string>& files) {
  int count = 0;
  for (const auto& [name, bytes] : files)
    if (name.rfind("file", 0) == 0 || name.rfind("details/", 0) == 0) ++count;
  return count;
}

TEST_F(OutputFaults, ImportKilledInTheMiddleLeavesWholeEditions) {
  const fs::path list = dir_.path() / "list.csv", src = dir_.path() / "src",
                 data = dir_.path() / "data";
  write_big_list(list, 200);
  ASSERT_EQ(run_shell(tool() + " import --build " + quoted_path(data) + " " + quoted_path(list) +
                      " " + quoted_path(src) + " >/dev/null 2>&1"),
            0);
  const auto tree_before = folder_snapshot(src), data_before = folder_snapshot(data);

  write_big_list(list, 20000);
  const pid_t run = ::fork();
  if (run == 0) {
    ::execl(tool_.c_str(), "bbsdir-data", "import", "--build", data.c_str(), list.c_str(),
            src.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_TRUE(staging_appears(dir_.path(), "src"));
  ::kill(run, SIGKILL);
  ::waitpid(run, nullptr, 0);

  // Whatever the kill interrupted, each folder is one whole edition: the
  // earlier one byte for byte, or (had the run got that far) the new one.
  const auto tree_now = folder_snapshot(src), data_now = folder_snapshot(data);
  if (tree_now != tree_before) {
    EXPECT_EQ(detail_files(tree_now), 20000);
  }
  if (data_now != data_before) {
    EXPECT_EQ(detail_files(data_now), 20000);
  }
  EXPECT_EQ(run_shell(tool() + " check " + quoted_path(data) + " >/dev/null"), 0);

  // The next run clears what the killed one left.
  write_big_list(list, 300);
  ASSERT_EQ(run_shell(tool() + " import --build " + quoted_path(data) + " " + quoted_path(list) +
                      " " + quoted_path(src) + " >/dev/null 2>&1"),
            0);
  EXPECT_EQ(detail_files(folder_snapshot(data)), 300);
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"data", "list.csv", "src", "src2"}));
}

TEST_F(OutputFaults, ASecondRunIsToldAnotherIsWriting) {
  const fs::path src = dir_.path() / "src", messages = dir_.path() / "messages";
  std::string error;
  // This test holds the writer's place, as a run in the middle of its work does.
  const auto first = tools::FolderOutput::start(src, nullptr, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(run_shell(tool() + " import " + quoted_path(source_dir() / "tests/import/boards.csv") +
                      " " + quoted_path(src) + " >/dev/null 2>" + quoted_path(messages)),
            1);
  EXPECT_NE(file_text(messages).find("another bbsdir-data run is writing it"), std::string::npos)
      << file_text(messages);
}

// On a small file system of their own (a mount namespace, for real): a full
// disk, then the same folder read-only.
TEST_F(OutputFaults, BuildOnAFullOrReadOnlyDiskLeavesTheEarlierEdition) {
  if (run_shell("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "this user may not make a mount namespace";
  const fs::path mount = dir_.path() / "small", report = dir_.path() / "report";
  fs::create_directory(mount);
  // Room for one edition of the sample (68 files, a page each) but not for a
  // second beside it while it is staged.
  const std::string script =
      "set -e; mount -t tmpfs -o size=400k tmpfs " + quoted_path(mount) + "; " + tool() +
      " build " + quoted_path(sample_) + " " + quoted_path(mount / "data") + " 2>/dev/null; " +
      "(cd " + quoted_path(mount / "data") + " && md5sum *) >" +
      quoted_path(dir_.path() / "before") + "; " + "set +e; " + tool() + " build " +
      quoted_path(dir_.path() / "src2") + " " + quoted_path(mount / "data") + " 2>" +
      quoted_path(dir_.path() / "full.txt") + "; echo full $? >" + quoted_path(report) + "; " +
      "mount -o remount,ro " + quoted_path(mount) + "; " + tool() + " build " +
      quoted_path(dir_.path() / "src2") + " " + quoted_path(mount / "data") + " 2>" +
      quoted_path(dir_.path() / "readonly.txt") + "; echo readonly $? >>" + quoted_path(report) +
      "; " + "(cd " + quoted_path(mount / "data") + " && md5sum *) >" +
      quoted_path(dir_.path() / "after") + "; " + "ls -A " + quoted_path(mount) + " >" +
      quoted_path(dir_.path() / "left");
  ASSERT_EQ(run_shell("unshare -m sh -c " + quoted_path(script)), 0);
  EXPECT_EQ(file_text(report), "full 1\nreadonly 1\n");
  EXPECT_NE(file_text(dir_.path() / "full.txt").find("No space left"), std::string::npos)
      << file_text(dir_.path() / "full.txt");
  EXPECT_NE(file_text(dir_.path() / "readonly.txt").find("Read-only file system"),
            std::string::npos)
      << file_text(dir_.path() / "readonly.txt");
  EXPECT_EQ(file_text(dir_.path() / "after"), file_text(dir_.path() / "before"));
  EXPECT_EQ(file_text(dir_.path() / "left"), "data\n");
}

}  // namespace
}  // namespace bbsdir::testing

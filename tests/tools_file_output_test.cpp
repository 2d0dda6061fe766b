// The toolkit's one way of writing an output: whole or not at all, through
// symlinks, never onto a device, one writer at a time, and nothing left of a
// killed run once the next one has been.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "testing/file_text.h"
#include "tools/base/file_io.h"
#include "tools/base/file_output.h"
#include "tools_test_support.h"

namespace bbsdir::tools {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::names_in;
using testing::TempDataDir;

// Starts an output, writes a top-level file and one in a subfolder, then commits, so each call
// makes one complete edition.
void write_folder(const fs::path& destination, const std::string& intro) {
  std::string error;
  auto output = FolderOutput::start(destination, nullptr, error);
  ASSERT_TRUE(output) << error;
  ASSERT_TRUE(output->write("intro", intro, error)) << error;
  ASSERT_TRUE(output->write("sub/page", intro + " page", error)) << error;
  ASSERT_TRUE(output->commit(error)) << error;
}

TEST(FileOutput, WritesAFileAndReplacesItWhole) {
  TempDataDir dir;
  const fs::path out = dir.path() / "out.txt";
  std::string error;
  ASSERT_TRUE(write_output_file(out, "first", error)) << error;
  ::chmod(out.c_str(), 0640);
  ASSERT_TRUE(write_output_file(out, "second", error)) << error;
  EXPECT_EQ(file_text(out), "second");
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only out.txt remains, so the replacement left no temporary file in the folder.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(FileOutput, WritesThroughASymlinkAndKeepsIt) {
  TempDataDir dir;
  fs::create_directory(dir.path() / "real");
  // The relative link target resolves from the link's own folder, to real/target.csv. The write
  // must reach that file and leave the link a link.
  fs::create_symlink("real/target.csv", dir.path() / "link.csv");
  std::string error;
  ASSERT_TRUE(write_output_file(dir.path() / "link.csv", "rows", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
  EXPECT_EQ(file_text(dir.path() / "real/target.csv"), "rows");
}

TEST(FileOutput, RefusesWhatIsNotAFile) {
  TempDataDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("/dev/null", dir.path() / "to-null");
  // A folder is reported as a folder. A pipe, or a link to a device, is reported as a device, pipe
  // or socket, and both must survive untouched.
  for (const char* name : {"fifo", "folder", "to-null"}) {
    std::string error;
    EXPECT_FALSE(write_output_file(dir.path() / name, "x", error)) << name;
    EXPECT_NE(error.find(name == std::string("folder") ? "folder" : "device, pipe or socket"),
              std::string::npos)
        << error;
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(FileOutput, DashIsStandardOutput) {
  std::ostringstream standard_output;
  std::string error;
  ASSERT_TRUE(write_output("-", "bytes", standard_output, error)) << error;
  EXPECT_EQ(standard_output.str(), "bytes");
}

// The second edition replaces the first whole, nested file included, and nothing but "data" is
// left in the parent.
TEST(FolderOutput, SwapsAWholeFolderIn) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  write_folder(data, "one");
  write_folder(data, "two");
  EXPECT_EQ(file_text(data / "intro"), "two");
  EXPECT_EQ(file_text(data / "sub/page"), "two page");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data"});
}

TEST(FolderOutput, WithoutACommitNothingChanges) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  write_folder(data, "one");
  {
    std::string error;
    auto output = FolderOutput::start(data, nullptr, error);
    ASSERT_TRUE(output) << error;
    ASSERT_TRUE(output->write("intro", "half", error));
  }
  EXPECT_EQ(file_text(data / "intro"), "one");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data"});
}

TEST(FolderOutput, AskBeforeReplacing) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  write_folder(data, "one");
  std::string error;
  // The callback is given the existing destination and fills in the reason. Returning false makes
  // start fail with that reason as the error, leaving the folder untouched.
  const auto refuse = [](const fs::path&, std::string& why) {
    why = "not ours";
    return false;
  };
  EXPECT_FALSE(FolderOutput::start(data, refuse, error));
  EXPECT_EQ(error, "not ours");
  EXPECT_EQ(file_text(data / "intro"), "one");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data"});
}

TEST(FolderOutput, ASecondWriterIsToldAnotherRunIsWriting) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  std::string error;
  auto first = FolderOutput::start(data, nullptr, error);
  ASSERT_TRUE(first) << error;
  // While the first writer exists, a second start and a plain file write to the same path are both
  // refused.
  EXPECT_FALSE(FolderOutput::start(data, nullptr, error));
  EXPECT_NE(error.find("another bbsdir-data run is writing it"), std::string::npos) << error;
  EXPECT_FALSE(write_output_file(data, "x", error));
  ASSERT_TRUE(first->write("intro", "first", error));
  ASSERT_TRUE(first->commit(error)) << error;
  // The first writer is still in scope here, so its commit must have released the destination for
  // this run to succeed.
  write_folder(data, "second");
  EXPECT_EQ(file_text(data / "intro"), "second");
}

TEST(FolderOutput, AReaderKeepsTheEditionItOpened) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  write_folder(data, "old");
  // What the browser does: the folder opened once, a shared lock held on it.
  const int reader = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::flock(reader, LOCK_SH), 0);
  write_folder(data, "new");
  EXPECT_EQ(file_text(data / "intro"), "new");
  // Opening relative to the old descriptor still reaches the old edition: 8 bytes, "old page". The
  // buffer's zero bytes end the string for EXPECT_STREQ.
  const int old_intro = ::openat(reader, "sub/page", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old_intro, 0);
  char bytes[16] = {};
  EXPECT_EQ(::read(old_intro, bytes, sizeof bytes), 8);
  EXPECT_STREQ(bytes, "old page");
  ::close(old_intro);
  EXPECT_EQ(names_in(dir.path()).size(), 2u);  // the old edition waits beside the new
  ::close(reader);
  // Once the reader has closed and released its lock, the next commit removes the old edition.
  write_folder(data, "newer");  // the next run finds it free and removes it
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data"});
}

TEST(FolderOutput, TheNextRunRemovesWhatAKilledRunLeft) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data";
  write_folder(data, "one");
  // A killed run's staging folder and file, and its lock file: nobody holds them.
  fs::create_directories(dir.path() / ".data.bbsdir-dead01/sub");
  std::ofstream(dir.path() / ".data.bbsdir-dead02") << "partial";
  std::ofstream(dir.path() / ".data.bbsdir-lock");
  // Not ours: another output's and a user's hidden file stay.
  std::ofstream(dir.path() / ".datax.bbsdir-other") << "x";
  std::ofstream(dir.path() / ".data.notes") << "x";
  write_folder(data, "two");
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{".data.notes", ".datax.bbsdir-other", "data"}));
}

// Runs `body` in a child process and returns its exit status; the child
// ignores SIGXFSZ, as bbsdir-data does, so a file size limit is an error
// the code sees rather than a kill.
int in_child(const std::function<int()>& body) {
  // The child leaves through _exit with body's result, so the test framework's exit handlers do
  // not run in the child. A child killed by a signal is reported as 128 plus the signal number.
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FileOutputFaults, AFileSizeLimitLeavesTheEarlierOutputs) {
  TempDataDir dir;
  const fs::path data = dir.path() / "data", file = dir.path() / "out.csv";
  write_folder(data, "old");
  std::string error;
  ASSERT_TRUE(write_output_file(file, "old rows", error));
  const int status = in_child([&] {
    // The file size limit is 2048 bytes, so the 10000-byte writes fail with EFBIG ("File too
    // large"). Each failing step returns its own code, which identifies where the child stopped.
    const rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(10000, 'x');
    std::string why;
    if (write_output_file(file, big, why)) return 1;
    if (why.find("File too large") == std::string::npos) return 2;
    auto output = FolderOutput::start(data, nullptr, why);
    if (!output) return 3;
    if (output->write("intro", big, why)) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_text(file), "old rows");
  EXPECT_EQ(file_text(data / "intro"), "old");
  // A later full run must leave only the two earlier outputs, so nothing the failed writes staged
  // survives.
  write_folder(data, "next");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"data", "out.csv"}));
}

// A small file system of its own, in a mount namespace of the child's own:
// a full disk and a read-only folder, for real. Needs the right to unshare.
TEST(FileOutputFaults, AFullDiskAndAReadOnlyFolderLeaveTheEarlierOutputs) {
  TempDataDir dir;
  const fs::path mount = dir.path() / "small";
  fs::create_directory(mount);
  const int status = in_child([&] {
    // Code 77 means the environment does not allow a private mount namespace, and the parent turns
    // it into a skip. Making "/" private keeps the tmpfs mount from spreading outside the child.
    if (::unshare(CLONE_NEWNS) != 0) return 77;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
    std::string why;
    const fs::path data = mount / "data", file = mount / "out.csv";
    if (!write_output_file(file, "old rows", why)) return 10;
    {
      auto output = FolderOutput::start(data, nullptr, why);
      if (!output || !output->write("intro", "old", why) || !output->commit(why)) return 11;
    }
    // 200 KiB cannot fit on the 64k tmpfs, so both writes must fail with ENOSPC.
    const std::string big(200 * 1024, 'x');
    if (write_output_file(file, big, why)) return 12;
    if (why.find("No space left") == std::string::npos) return 13;
    auto output = FolderOutput::start(data, nullptr, why);
    if (!output || output->write("intro", big, why)) return 14;
    // Dropping the uncommitted output must clear its staging before the contents are checked and
    // the entries counted.
    output.reset();
    if (read_whole_file(file) != "old rows" || read_whole_file(data / "intro") != "old") return 15;
    // After the remount to read-only, both kinds of write must be refused, the old contents must
    // be intact, and the mount must hold only data and out.csv.
    if (::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 16;
    if (write_output_file(file, "new", why) || FolderOutput::start(data, nullptr, why)) return 17;
    if (read_whole_file(file) != "old rows" || read_whole_file(data / "intro") != "old") return 18;
    std::error_code ignored;
    if (std::distance(fs::directory_iterator(mount), fs::directory_iterator()) != 2) return 19;
    return 0;
  });
  if (status == 77) GTEST_SKIP() << "this user may not make a mount namespace";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace bbsdir::tools

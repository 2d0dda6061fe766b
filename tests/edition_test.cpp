// A data folder replaced while it is read: a DataDirectory stays on the
// folder it opened, whatever is put at its path afterwards, and holds a
// shared lock on it for as long as any copy of it lives, so that a publisher
// leaves that edition in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "fixtures.h"
#include "formats/data_file.h"

namespace bbsdir {
namespace {

using testing::swap_in_folder;
using testing::TempDataDir;

// The whole of `name` as the directory reads it, or nothing when it cannot be opened.
std::optional<std::string> read_whole(const DataDirectory& files, std::string_view name) {
  std::optional<DataFile> file = files.open(name);
  if (!file) return std::nullopt;
  std::string bytes(file->size(), '\0');
  bytes.resize(file->read(bytes.data(), bytes.size()));
  return bytes;
}

// A second descriptor of `folder`, as a publisher opens the edition it retires.
class PublisherView {
 public:
  explicit PublisherView(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~PublisherView() { ::close(fd_); }
  PublisherView(const PublisherView&) = delete;
  PublisherView& operator=(const PublisherView&) = delete;

  // Whether the publisher may remove the folder now; the lock is let go at once.
  bool may_remove() const {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      EXPECT_EQ(errno, EWOULDBLOCK);
      return false;
    }
    ::flock(fd_, LOCK_UN);
    return true;
  }
  bool lock_exclusively() const { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

class Edition : public ::testing::Test {
 protected:
  void SetUp() override {
    live_.write_raw("intro", "old");
    live_.write_raw("M1", "old menu");
    staged_.write_raw("intro", "new");
    staged_.write_raw("M1", "new menu");
  }

  TempDataDir live_;
  TempDataDir staged_;
};

TEST_F(Edition, AReaderStaysOnTheFolderItOpenedAndANewReaderGetsTheNewOne) {
  const DataDirectory reader(live_.path());
  ASSERT_EQ(read_whole(reader, "intro"), "old");
  swap_in_folder(live_.path(), staged_.path());
  EXPECT_EQ(read_whole(reader, "M1"), "old menu") << "a file first opened after the swap";
  const DataDirectory copy = reader;
  EXPECT_EQ(read_whole(copy, "intro"), "old") << "a copy made after the swap";
  EXPECT_EQ(read_whole(DataDirectory(live_.path()), "M1"), "new menu");
}

TEST_F(Edition, ThePublisherMayRemoveAFolderOnlyOnceEveryCopyOfItsReaderHasGone) {
  const PublisherView publisher(live_.path());
  ASSERT_TRUE(publisher.may_remove()) << "no reader yet";
  {
    std::optional<DataDirectory> reader(std::in_place, live_.path());
    const DataDirectory copy = *reader;
    swap_in_folder(live_.path(), staged_.path());
    EXPECT_FALSE(publisher.may_remove()) << "the reader";
    reader.reset();
    EXPECT_FALSE(publisher.may_remove()) << "its copy";
  }
  EXPECT_TRUE(publisher.may_remove()) << "all gone";
}

TEST_F(Edition, AFolderThatCannotBeLockedIsReadAllTheSame) {
  const PublisherView publisher(live_.path());
  ASSERT_TRUE(publisher.lock_exclusively());
  EXPECT_EQ(read_whole(DataDirectory(live_.path()), "intro"), "old");
}

// A publisher may keep a file that every edition shares outside them.
TEST_F(Edition, ALinkedDataFileIsFollowed) {
  std::filesystem::create_symlink(staged_.path() / "M1", live_.path() / "M2");
  EXPECT_EQ(read_whole(DataDirectory(live_.path()), "M2"), "new menu");
}

TEST_F(Edition, NoFileOfAFolderThatCannotBeOpened) {
  for (const char* folder : {"missing", "intro"}) {
    EXPECT_EQ(read_whole(DataDirectory(live_.path() / folder), "intro"), std::nullopt) << folder;
  }
}

}  // namespace
}  // namespace bbsdir

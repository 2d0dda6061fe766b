/*
 * Builds the login-screen frames for board pages from a source tree. The tree's listing must name
 * the data folder's records one by one. For each board, a check with a captured screen is picked,
 * at most kMostLoginScreenBytes of its file are read, and the bytes are replayed into a frame.
 * Boards without a usable screen are simply absent from the map.
 */
#include "tools/web/login_screens.h"

#include <fstream>

#include "console/text_stream.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/last_check.h"
#include "tools/listing/listing_json.h"
#include "tools/listing/login_files.h"

namespace bbsdir::web {

namespace fs = std::filesystem;

namespace {

// Up to kMostLoginScreenBytes of a regular file; empty when there is none.
std::optional<std::string> read_start(const fs::path& path) {
  std::error_code code;
  if (!fs::is_regular_file(path, code)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // Reading into a buffer the size of the cap, then cutting it to gcount, keeps a short file whole
  // and cuts a long one at the cap. An empty file gives an empty string, not nothing.
  std::string bytes(kMostLoginScreenBytes, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// The check whose screen a board's page shows: its best service's, else
// that of the first service that sent one.
const tools::ServiceCheck* pictured_check(const tools::Board& board) {
  const tools::ServiceCheck* best = tools::best_check(board);
  // A best check without a screen falls through to the first service, in service order, whose
  // check has one.
  if (best && !best->login_screen.empty()) return best;
  for (const tools::Service& service : board.services)
    if (!service.check.login_screen.empty()) return &service.check;
  return nullptr;
}

std::optional<LoginScreen> login_screen_of(const fs::path& tree, const tools::Board& board) {
  const tools::ServiceCheck* check = pictured_check(board);
  if (!check) return std::nullopt;
  // Only a name the login-file rule gives, which stays inside the tree.
  if (!tools::is_login_screen_path(check->login_screen)) return std::nullopt;
  const auto bytes = read_start(tree / check->login_screen);
  if (!bytes) return std::nullopt;
  return LoginScreen{login_screen_frame(*bytes), tools::day_text(check->checked)};
}

}  // namespace

Frame login_screen_frame(std::string_view bytes) {
  Screen screen;
  // A fresh screen for each call, so nothing drawn for one board carries over to the next.
  TextStream(screen).write(bytes);
  return screen.frame();
}

std::optional<LoginScreens> load_login_screens(const fs::path& tree, const DirectoryTable& table,
                                               std::string& error) {
  const fs::path file = tree / tools::kListingFileName;
  tools::ListingRead read = tools::read_listing(file);
  if (!read.listing) {
    const std::string prefix = file.string() + ": ";
    // If the reader already put the file name first, it is stripped, so the message names the file
    // only once.
    const bool named = read.error.starts_with(prefix);
    error = prefix + "error: " + (named ? read.error.substr(prefix.size()) : read.error);
    return std::nullopt;
  }
  const std::vector<tools::Board>& boards = read.listing->boards;
  // A different count, or any position whose name differs after CP437 conversion, rejects the
  // tree. The same boards in another order also fail, at the first swapped index.
  bool same = boards.size() == table.records.size();
  for (std::size_t i = 0; same && i < boards.size(); ++i)
    same = tools::to_cp437(boards[i].menu_name) == table.records[i].name;
  if (!same) {
    error = file.string() +
            ": error: does not list the data folder's boards; give the source "
            "tree the data was built from";
    return std::nullopt;
  }
  LoginScreens screens;
  for (std::size_t record = 0; record < boards.size(); ++record)
    if (auto screen = login_screen_of(tree, boards[record]))
      screens.emplace(static_cast<int>(record), std::move(*screen));
  return screens;
}

}  // namespace bbsdir::web

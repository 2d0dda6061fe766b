#include "tools/import/earlier_checks.h"

#include <tuple>

#include "tools/base/file_io.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/listing_json.h"
#include "tools/listing/login_files.h"

namespace bbsdir::tools {

namespace {

namespace fs = std::filesystem;

using ServiceKey = std::tuple<std::string, std::string, int>;

// Host names are the same in any case; a telephone number or protocol as
// the lists write them.
ServiceKey key_of(const Service& service) {
  return {service.protocol, fold_case(service.address), service.port};
}

}  // namespace

std::map<std::string, std::string> carry_earlier_checks(std::vector<ImportedBoard>& boards,
                                                        const fs::path& tree) {
  std::map<std::string, std::string> files;
  std::error_code error;
  if (!fs::is_regular_file(tree / kListingFileName, error)) return files;
  // A boards.json that cannot be read gives nothing to carry; whether the
  // tree may be replaced at all was asked before.
  const ListingRead earlier = read_listing(tree / kListingFileName);
  if (!earlier.listing) return files;
  std::map<ServiceKey, const ServiceCheck*> checks;
  for (const Board& board : earlier.listing->boards)
    for (const Service& service : board.services)
      if (!service.check.checked.empty()) checks.emplace(key_of(service), &service.check);
  for (ImportedBoard& imported : boards) {
    for (Service& service : imported.board.services) {
      if (!service.check.checked.empty()) continue;
      const auto found = checks.find(key_of(service));
      if (found == checks.end()) continue;
      service.check = *found->second;
      const std::string& screen = service.check.login_screen;
      if (screen.empty()) continue;
      const auto bytes =
          is_login_screen_path(screen) ? read_whole_file(tree / screen) : std::nullopt;
      if (bytes)
        files[screen] = *bytes;
      else
        service.check.login_screen.clear();  // named, but not there to keep
    }
  }
  return files;
}

}  // namespace bbsdir::tools

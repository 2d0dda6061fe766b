#include "formats/criteria.h"

namespace bbsdir {

bool matches(const DirectoryRecord& record, const Criteria& criteria) {
  const auto& wanted = criteria.wanted;
  // Evaluated without early exits: on a large table the branches would
  // mispredict more than the few extra operations cost.
  bool selected = (wanted[1] | wanted[2]) == 0 ||
                  ((record.page1_bits & wanted[1]) | (record.page2_bits & wanted[2])) != 0;
  const std::uint32_t page0_met = record.page0_bits & wanted[0];
  for (std::uint32_t group : kPage0Groups) {
    selected &= (wanted[0] & group) == 0 || (page0_met & group) != 0;
  }
  return selected;
}

}  // namespace bbsdir

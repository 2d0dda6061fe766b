// Letter case in CP437, for matching names whatever their case.
#pragma once

#include <cstdint>

namespace bbsdir {

// The lower-case form of `byte`: ASCII A-Z, and the accented capitals CP437
// carries beside their small letters (Ç/ç Ü/ü É/é Ä/ä Å/å Æ/æ Ö/ö Ñ/ñ). Every
// other byte is its own fold: the small accented letters without a capital in
// the set, and the Greek letters, which a PC screen shows as mathematical
// signs (Σ sum, σ deviation, Φ and φ), not as words.
std::uint8_t fold_cp437_case(std::uint8_t byte);

}  // namespace bbsdir

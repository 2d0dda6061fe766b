#include "console/cp437_case.h"

namespace bbsdir {

namespace {

struct CasePair {
  std::uint8_t capital;
  std::uint8_t small;
};

// The accented letters whose capital and small forms are both in CP437.
constexpr CasePair kAccentedPairs[] = {
    {0x80, 0x87},  // Ç ç
    {0x9A, 0x81},  // Ü ü
    {0x90, 0x82},  // É é
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0xA5, 0xA4},  // Ñ ñ
};

}  // namespace

std::uint8_t fold_cp437_case(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte - 'A' + 'a');
  for (const CasePair& pair : kAccentedPairs)
    if (byte == pair.capital) return pair.small;
  return byte;
}

}  // namespace bbsdir

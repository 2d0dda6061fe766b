/*
 * Fits UTF-8 text to what a CP437 screen can show. fit keeps each code point that has a CP437 byte
 * the console shows as is. Every other code point is swapped for a nearest form, taken from a
 * fixed table, a space for control characters, or iconv's ASCII transliteration. Each distinct
 * replaced character is stored once with its replacement and a count, so a repeated character is
 * worked out only once, and total sums the counts. to_cp437 then turns fitted text into bytes.
 */
#include "tools/listing/cp437_fit.h"

#include <iconv.h>
#include <locale.h>

#include "console/control_bytes.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

// Forms that ASCII transliteration gets wrong or that read better here.
struct Nearest {
  // Looked up before any transliteration; an empty `to` drops the character altogether.
  char32_t from;
  const char* to;
};
constexpr Nearest kNearest[] = {
    {0x00A0, " "},   {0x2018, "'"},   {0x2019, "'"},      {0x201A, "'"},  {0x201B, "'"},
    {0x2032, "'"},   {0x201C, "\""},  {0x201D, "\""},     {0x201E, "\""}, {0x2033, "\""},
    {0x2026, "..."}, {0x2013, "-"},   {0x2014, "-"},      {0x2012, "-"},  {0x2010, "-"},
    {0x2011, "-"},   {0x2212, "-"},   {0x2022, "\u2219"}, {0x00B4, "'"},  {0x02BC, "'"},
    {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x2122, "(TM)"},   {0x00D7, "x"},  {0xFEFF, ""},
    {0x200B, ""},    {0x200C, ""},    {0x200D, ""},       {0x2009, " "},  {0x202F, " "},
};

// A fitted text may be written either way, so a glyph whose byte the console
// acts on when written through a stream (tab and escape too) counts as
// lacking; a NUL ends every stored string.
bool shows_on_screen(char32_t code_point) {
  // Control characters are rejected before the CP437 lookup, so they always go to nearest.
  if (code_point < 0x20 || code_point == 0x7F) return false;
  const auto byte = unicode_to_cp437(code_point);
  return byte && *byte != 0 && !acts_on(*byte, WrittenBy::kTextStream);
}

// ASCII transliteration by glibc's iconv under a UTF-8 locale (the C locale
// would turn most letters into '?').
std::string transliterate(std::string_view original) {
  // The locale is made once and kept for later calls; if it cannot be made, the thread's locale is
  // left as it is.
  static const locale_t utf8_locale = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
  // uselocale changes only the calling thread's locale, and the previous one is restored before
  // returning.
  const locale_t previous = utf8_locale ? uselocale(utf8_locale) : static_cast<locale_t>(0);
  std::string result;
  iconv_t handle = iconv_open("ASCII//TRANSLIT", "UTF-8");
  if (handle != reinterpret_cast<iconv_t>(-1)) {
    char* in = const_cast<char*>(original.data());
    std::size_t in_left = original.size();
    char buffer[32];
    char* out = buffer;
    // A transliteration longer than the 32-byte buffer makes iconv fail, which leaves result empty
    // and so gives "?".
    std::size_t out_left = sizeof buffer;
    if (iconv(handle, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1))
      result.assign(buffer, static_cast<std::size_t>(out - buffer));
    iconv_close(handle);
  }
  if (previous) uselocale(previous);
  // A transliteration containing a control byte could make the console act on it, so it is
  // answered with "?" instead.
  for (char c : result)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "?";
  return result.empty() ? "?" : result;
}

}  // namespace

std::string Cp437Fitter::nearest(char32_t code_point, std::string_view original) {
  for (const Nearest& entry : kNearest)
    if (entry.from == code_point) return entry.to;
  // Control characters missing from the table become a space; a tab (code point 9) thus turns into
  // " ".
  if (code_point < 0x20 || code_point == 0x7F) return " ";
  return transliterate(original);
}

std::string Cp437Fitter::fit(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t code_point = next_code_point(text, i);
    const std::string_view original = text.substr(start, i - start);
    // A code point decoded as the replacement character is never passed through; it is replaced
    // and keyed by the original bytes it came from.
    if (code_point != kReplacementCharacter && shows_on_screen(code_point)) {
      out.append(original);
      continue;
    }
    const std::string key(original);
    // The map is keyed by the character's UTF-8 bytes. The first occurrence computes the
    // replacement, and each later one only raises the count, so a character seen three times has
    // count 3 and adds 3 to total().
    auto [entry, fresh] = replacements_.try_emplace(key);
    if (fresh) entry->second.by = nearest(code_point, original);
    ++entry->second.count;
    out += entry->second.by;
  }
  return out;
}

int Cp437Fitter::total() const {
  int sum = 0;
  for (const auto& [from, replacement] : replacements_)
    sum += replacement.count;
  return sum;
}

std::string to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = unicode_to_cp437(next_code_point(text, i));
    // '?' stands for any code point without a CP437 byte.
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

}  // namespace bbsdir::tools

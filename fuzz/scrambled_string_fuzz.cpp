// The scrambled-string reader against a plain model of the format: a file
// is strings cut at each NUL, a string past the buffer is cut to it, and a
// last part without its NUL is no string. The first input byte picks the
// buffer size; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "browser/text_screen.h"
#include "formats/scramble.h"
#include "formats/string_file.h"
#include "fuzz_support.h"

using namespace bbsdir;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::size_t kChosenSizes[] = {kPageStringBuffer, kScreenStringBuffer, 0, 1, 2};
  const std::size_t buffer_size = data[0] < 5 ? kChosenSizes[data[0]] : data[0];
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);

  fuzz::ScratchFolder& folder = fuzz::ScratchFolder::get();
  folder.write("strings", content);
  std::optional<DataFile> file = DataDirectory(folder.path()).open("strings");
  FUZZ_CHECK(file.has_value(), "the scratch file does not open");

  std::vector<std::string_view> expected = fuzz::split(content, std::string_view("\0", 1));
  expected.pop_back();  // the part after the last NUL is never a string
  const std::size_t capacity = buffer_size > 0 ? buffer_size - 1 : 0;

  std::string text;
  for (std::string_view whole : expected) {
    FUZZ_CHECK(read_scrambled_string(text, buffer_size, *file) == kStringRead, "a string is lost");
    FUZZ_CHECK(text == whole.substr(0, capacity), "string differs from the file's");

    std::string plain = text;
    unscramble(plain);
    std::string_view kept = text;
    if (!kept.empty() && kept.back() == '\n') kept.remove_suffix(1);
    FUZZ_CHECK(plain.size() == kept.size(), "unscrambling changed the length");
    for (std::size_t i = 0; i < kept.size(); ++i) {
      FUZZ_CHECK(
          scramble_byte(static_cast<std::uint8_t>(plain[i])) == static_cast<std::uint8_t>(kept[i]),
          "unscrambling does not undo scrambling");
    }
  }
  FUZZ_CHECK(read_scrambled_string(text, buffer_size, *file) == kEndOfStrings,
             "a string read past the last NUL");
  FUZZ_CHECK(read_scrambled_string(text, buffer_size, *file) == kEndOfStrings,
             "reading again after the end found more");
  return 0;
}

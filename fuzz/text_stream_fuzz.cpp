// Standard output's interpreter: any bytes, written in any cuts, keep the
// cursor on the screen after every byte, and writing the same bytes in one
// piece or byte by byte leaves the same screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "console/text_stream.h"
#include "fuzz_support.h"

using namespace bbsdir;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  Screen byte_by_byte;
  TextStream stream(byte_by_byte);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    stream.write_byte(static_cast<std::uint8_t>(bytes[i]));
    const Frame& frame = byte_by_byte.frame();
    if (frame.cursor_column < 1 || frame.cursor_column > kColumns || frame.cursor_row < 1 ||
        frame.cursor_row > kRows) {
      fuzz::fail("cursor on the screen", __FILE__, __LINE__,
                 "after byte " + std::to_string(i) + ": column " +
                     std::to_string(frame.cursor_column) + ", row " +
                     std::to_string(frame.cursor_row));
    }
  }

  Screen whole;
  TextStream(whole).write(bytes);
  FUZZ_CHECK(whole.frame() == byte_by_byte.frame(), "one write and byte writes differ");
  FUZZ_CHECK(whole.stream_colours().attribute == byte_by_byte.stream_colours().attribute,
             "one write and byte writes leave different colours");
  return 0;
}

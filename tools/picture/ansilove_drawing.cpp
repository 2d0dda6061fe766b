/*
 * Runs libansilove's binary renderer over a dump held in memory and returns the PNG bytes it
 * produces. The bytes are copied out before the context is cleaned up.
 */
#include "tools/picture/ansilove_drawing.h"

#include <ansilove.h>

#include <cstdint>

#include "console/screen.h"

namespace bbsdir::tools {

std::optional<std::string> draw_bin(std::string bin, std::string& error) {
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) {
    error = "libansilove cannot start";
    return std::nullopt;
  }
  options.font = ANSILOVE_FONT_CP437;
  options.columns = kColumns;
  options.bits = 8;
  // The dump stays ours: with no mapped length, cleaning up leaves it alone.
  context.buffer = reinterpret_cast<std::uint8_t*>(bin.data());
  context.length = bin.size();
  context.maplen = 0;
  std::optional<std::string> png;
  // Success needs a zero return and a non-empty PNG; otherwise error takes the library's message,
  // or a fixed one when it gives none.
  if (ansilove_binary(&context, &options) == 0 && context.png.buffer && context.png.length > 0) {
    png.emplace(reinterpret_cast<const char*>(context.png.buffer),
                static_cast<std::size_t>(context.png.length));
  } else {
    const char* message = ansilove_error(&context);
    error = message ? message : "libansilove failed";
  }
  // Cleared before ansilove_clean because the dump's bytes belong to bin, not to the library.
  context.buffer = nullptr;
  ansilove_clean(&context);
  return png;
}

}  // namespace bbsdir::tools

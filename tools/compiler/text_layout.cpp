#include "tools/compiler/text_layout.h"

#include "console/screen.h"
#include "console/text_stream.h"

namespace bbsdir::tools {

namespace {

// Follows the stream byte by byte, as the stream itself tells glyphs from
// control bytes and escape sequences, to see where the cursor wraps and when
// the screen scrolls.
class LayoutProbe {
 public:
  LayoutProbe() : stream_(screen_) { screen_.clear(); }

  // Writes `text`; true when its last glyph wrapped the cursor from column 80
  // and nothing moved the cursor after that.
  bool write(const std::string& text) {
    bool wrapped = false;
    int wrap_column = 0, wrap_row = 0;
    for (char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      const int column = screen_.cursor_column(), row = screen_.cursor_row();
      const bool glyph = stream_.write_byte(byte);
      const bool to_next_row =
          screen_.cursor_column() == 1 && (screen_.cursor_row() == row + 1 || row == 25);
      if (glyph) {
        wrapped = column == 80 && to_next_row;
        wrap_column = screen_.cursor_column();
        wrap_row = screen_.cursor_row();
      }
      if ((glyph && column == 80 && to_next_row && row == 25) || (byte == '\n' && row == 25))
        ++scrolls_;
    }
    return wrapped && screen_.cursor_column() == wrap_column && screen_.cursor_row() == wrap_row;
  }

  int scrolls() const { return scrolls_; }

 private:
  Screen screen_;
  TextStream stream_;
  int scrolls_ = 0;
};

bool places_cursor(const std::string& text) {
  if (!text.starts_with("\x1b[")) return false;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'H' || c == 'f') return true;
    if (!(c == ';' || (c >= '0' && c <= '9'))) return false;
  }
  return false;
}

}  // namespace

void check_text_layout(const std::vector<std::string>& texts, TextKind kind,
                       const std::string& file,
                       const std::function<std::string(std::size_t)>& where,
                       Diagnostics& diagnostics) {
  LayoutProbe probe;
  if (kind == TextKind::kDetail) probe.write("\n");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const bool wrapped = probe.write(texts[i]);
    probe.write("\n");
    if (wrapped && i + 1 < texts.size() && !places_cursor(texts[i + 1]))
      diagnostics.warning(where(i),
                          "reaches column 80: the cursor wraps and the line feed after "
                          "it leaves a blank row");
  }
  if (probe.scrolls() > 0)
    diagnostics.warning(file, "taller than the screen: " + std::to_string(probe.scrolls()) +
                                  (probe.scrolls() == 1 ? " row scrolls" : " rows scroll") +
                                  " away at the top");
}

}  // namespace bbsdir::tools

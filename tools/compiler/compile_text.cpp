/*
 * Compiles a readable text file line by line into its stored, scrambled strings, and renders
 * stored strings back into readable lines. compile_text_file decodes each line, warns when the
 * browser would cut a string short, and applies the rule that only the last string may be
 * unterminated. It then appends each string's stored bytes. A single error anywhere discards the
 * whole result. The page compiler also uses check_stored_length and check_unterminated on its own
 * strings.
 */
#include "tools/compiler/compile_text.h"

#include "formats/scramble.h"
#include "formats/string_file.h"
#include "tools/compiler/stored_source.h"

namespace bbsdir::tools {

bool check_stored_length(const SourceString& value, std::size_t buffer_size,
                         const std::string& where, Diagnostics& diagnostics) {
  // The stored length counts the marker byte. With a buffer of 8, a 6-byte string with its marker
  // stores 7 bytes and fits. A 7-byte string with its marker stores 8 bytes and is reported.
  const std::size_t stored = value.bytes.size() + (value.marker ? 1 : 0);
  if (stored < buffer_size) return true;
  diagnostics.error(where, "the string is " + std::to_string(stored) +
                               " bytes stored (line-feed marker included); the browser reads " +
                               std::to_string(buffer_size - 1));
  return false;
}

bool check_unterminated(const SourceString& value, std::size_t index, std::size_t count,
                        const std::string& where, Diagnostics& diagnostics) {
  // Here `count` is the number of strings, so only `index == count - 1` may carry \z. With 3
  // strings, index 2 passes and index 1 fails.
  if (value.unterminated && index + 1 != count) {
    diagnostics.error(where,
                      "\\z (file ends inside this string) is only possible on the last string");
    return false;
  }
  // Stored without the marker, a last byte 0x05 would be scrambled to 0x0A and read as the marker.
  if (!value.marker && !value.unterminated && !value.bytes.empty() &&
      scramble_byte(static_cast<std::uint8_t>(value.bytes.back())) == kLineFeedMarker) {
    diagnostics.error(where,
                      "a string stored without its line-feed marker (\\c) cannot end in byte 0x05");
    return false;
  }
  return true;
}

std::optional<std::string> compile_text_file(std::string_view text, const std::string& label,
                                             Diagnostics& diagnostics) {
  const std::vector<std::string_view> lines = split_lines(text);
  std::string bytes;
  bool ok = true;
  // The loop does not stop at an error, so every faulty line of the file is reported in one run.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = at_line(label, static_cast<int>(i + 1));
    SourceString value;
    std::string error;
    if (!decode_source_string(lines[i], ShownBy::kTextStream, value, error)) {
      diagnostics.error(where, error);
      ok = false;
      // A line that failed to decode has no value to check or store, so the later checks are
      // skipped for it.
      continue;
    }
    // The browser reads the first 1,025 bytes and shows no more: a loss to
    // point out, not a file it cannot read.
    const std::size_t stored = value.bytes.size() + (value.marker ? 1 : 0);
    if (stored >= kScreenStringBuffer)
      diagnostics.warning(where, "the string is " + std::to_string(stored) +
                                     " bytes stored (line-feed marker included); the browser "
                                     "shows the first " +
                                     std::to_string(kScreenStringBuffer - 1));
    // The check is written before `&& ok` so that it runs, and reports, even after an earlier line
    // has failed.
    ok = check_unterminated(value, i, lines.size(), where, diagnostics) && ok;
    bytes += stored_bytes(value);
  }
  // Bytes are returned only for a file with no errors at all; warnings alone do not stop it.
  if (!ok) return std::nullopt;
  return bytes;
}

std::string render_text_file(const std::vector<SourceString>& strings) {
  std::string text;
  for (const SourceString& value : strings) {
    // Trailing blanks are guarded so that editors trimming lines cannot change the screen.
    text += encode_source_string(value, EncodeContext{"", false, true, false});
    // Every string, the unterminated one included, ends with a newline in the readable form, so
    // each source line is one string.
    text += '\n';
  }
  return text;
}

}  // namespace bbsdir::tools

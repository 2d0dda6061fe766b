#include "tools/import/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Opening a conversion costs microseconds, as much as reading a small list,
// so each thread keeps the ones it has opened, one per encoding name.
class Converters {
 public:
  Converters() = default;
  ~Converters() {
    for (auto& [name, handle] : handles_)
      if (handle != kFailed) iconv_close(handle);
  }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  // The conversion from `from` to UTF-8 in its initial state; kFailed when
  // iconv does not know the encoding.
  iconv_t to_utf8(const std::string& from) {
    auto found = handles_.find(from);
    if (found == handles_.end())
      found = handles_.emplace(from, iconv_open("UTF-8", from.c_str())).first;
    if (found->second != kFailed) iconv(found->second, nullptr, nullptr, nullptr, nullptr);
    return found->second;
  }

  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

 private:
  std::map<std::string, iconv_t> handles_;
};

// Converts all of `bytes`; a byte the encoding cannot decode becomes U+FFFD.
void convert(iconv_t handle, std::string_view bytes, Transcoded& out) {
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[4096];
  while (in_left > 0) {
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(handle, &in, &in_left, &out_at, &out_left);
    out.text.append(buffer, static_cast<std::size_t>(out_at - buffer));
    if (done != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut short by the end of the file.
    out.text += "\xEF\xBF\xBD";
    ++out.undecodable;
    ++in;
    --in_left;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace

std::string detect_encoding(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return "UTF-8";
  const bool windows = std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0x9F;
  });
  return windows ? "WINDOWS-1252" : "CP437";
}

Transcoded to_utf8(std::string_view bytes, const std::string& encoding) {
  Transcoded out;
  out.encoding = encoding.empty() ? detect_encoding(bytes) : encoding;
  // Detected as UTF-8, the bytes were just found valid.
  const bool known_valid = encoding.empty() && out.encoding == "UTF-8";
  std::string upper = out.encoding;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == "UTF-8" || upper == "UTF8") {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (known_valid || is_valid_utf8(bytes)) {
      out.text.assign(bytes);
      return out;
    }
  }
  thread_local Converters converters;
  const iconv_t handle = converters.to_utf8(out.encoding);
  if (handle == Converters::kFailed) {
    out.error = "unknown encoding \"" + out.encoding + "\" (try UTF-8, CP437 or WINDOWS-1252)";
    return out;
  }
  out.text.reserve(bytes.size() + bytes.size() / 8);
  convert(handle, bytes, out);
  if (out.text.starts_with(kByteOrderMark)) out.text.erase(0, kByteOrderMark.size());
  return out;
}

}  // namespace bbsdir::tools

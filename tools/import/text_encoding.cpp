#include "tools/import/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Converter {
 public:
  explicit Converter(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `bytes`; a byte the encoding cannot decode becomes U+FFFD.
  void convert(std::string_view bytes, Transcoded& out) {
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char buffer[4096];
    while (in_left > 0) {
      char* out_at = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t done = iconv(handle_, &in, &in_left, &out_at, &out_left);
      out.text.append(buffer, static_cast<std::size_t>(out_at - buffer));
      if (done != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ, or EINVAL for a sequence cut short by the end of the file.
      out.text += "\xEF\xBF\xBD";
      ++out.undecodable;
      ++in;
      --in_left;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
  }

 private:
  iconv_t handle_;
};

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
  std::string upper = out.encoding;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == "UTF-8" || upper == "UTF8") {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (is_valid_utf8(bytes)) {
      out.text.assign(bytes);
      return out;
    }
  }
  Converter converter(out.encoding);
  if (!converter.ok()) {
    out.error = "unknown encoding \"" + out.encoding + "\" (try UTF-8, CP437 or WINDOWS-1252)";
    return out;
  }
  out.text.reserve(bytes.size() + bytes.size() / 8);
  converter.convert(bytes, out);
  if (out.text.starts_with(kByteOrderMark)) out.text.erase(0, kByteOrderMark.size());
  return out;
}

}  // namespace bbsdir::tools

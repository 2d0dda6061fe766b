// The character encodings of the lists people publish: the importer works in
// UTF-8 and turns every input into it first.
//
// Without a given encoding: valid UTF-8 is UTF-8 (a byte-order mark is
// dropped); otherwise a byte from 0x80 to 0x9F means Windows-1252 (where it
// holds quotes and dashes, and CP437 accented letters); anything else is
// CP437, the PC's own set.
#pragma once

#include <string>
#include <string_view>

namespace bbsdir::tools {

// The iconv name of the encoding `bytes` is taken to be in.
std::string detect_encoding(std::string_view bytes);

struct Transcoded {
  std::string text;      // UTF-8
  std::string encoding;  // the iconv name used
  int undecodable = 0;   // bytes the encoding has no character for (each became U+FFFD)
  std::string error;     // set when the encoding is unknown to iconv
};

// Turns `bytes` into UTF-8. `encoding` empty: detect it.
Transcoded to_utf8(std::string_view bytes, const std::string& encoding);

}  // namespace bbsdir::tools

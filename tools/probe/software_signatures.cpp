/*
 * Finds which board software a text names. The text has its ANSI escapes replaced by spaces and is
 * lowercased byte by byte; each table entry is then searched for as a whole word, and the first
 * hit's name is returned. Entries are tried in table order, not by where they appear in the text,
 * so a screen naming two packages gets the one listed first.
 */
#include "tools/probe/software_signatures.h"

#include <array>
#include <cctype>

namespace bbsdir::tools {

namespace {

// First match wins. Plain words that are also common board names
// ("Impulse", "Hermes") are left out: a false name is worse than none.
constexpr std::array kSignatures = {
    SoftwareSignature{"synchronet", "Synchronet"},
    SoftwareSignature{"mystic bbs", "Mystic"},
    SoftwareSignature{"mystic", "Mystic"},
    SoftwareSignature{"enigma bbs", "ENiGMA"},
    SoftwareSignature{"enigma\xab", "ENiGMA"},  // CP437 one-half
    SoftwareSignature{"enigma\xc2\xbd", "ENiGMA"},
    SoftwareSignature{"wwiv", "WWIV"},
    SoftwareSignature{"renegade", "Renegade"},
    SoftwareSignature{"telegard", "Telegard"},
    SoftwareSignature{"wildcat!", "Wildcat!"},
    SoftwareSignature{"wildcat", "Wildcat!"},
    SoftwareSignature{"pcboard", "PCBoard"},
    SoftwareSignature{"maximus", "Maximus"},
    SoftwareSignature{"remoteaccess", "RemoteAccess"},
    SoftwareSignature{"proboard", "ProBoard"},
    SoftwareSignature{"searchlight", "Searchlight"},
    SoftwareSignature{"spitfire", "Spitfire"},
    SoftwareSignature{"worldgroup", "Worldgroup"},
    SoftwareSignature{"major bbs", "The Major BBS"},
    SoftwareSignature{"daydream", "DayDream"},
    SoftwareSignature{"oblivion/2", "Oblivion/2"},
    SoftwareSignature{"iniquity", "Iniquity"},
    SoftwareSignature{"talisman bbs", "Talisman"},
    SoftwareSignature{"citadel", "Citadel"},
    SoftwareSignature{"bbbs", "BBBS"},
    SoftwareSignature{"x/84", "x/84"},
    SoftwareSignature{"magicka", "Magicka"},
    SoftwareSignature{"elebbs", "EleBBS"},
    SoftwareSignature{"virtual advanced", "Virtual Advanced"},
    SoftwareSignature{"color 64", "Color 64"},
    SoftwareSignature{"image bbs", "Image BBS"},
    SoftwareSignature{"gt power", "GT Power"},
    SoftwareSignature{"opus-cbcs", "Opus-CBCS"},
    SoftwareSignature{"quickbbs", "QuickBBS"},
    SoftwareSignature{"superbbs", "SuperBBS"},
    SoftwareSignature{"tbbs", "TBBS"},
};

bool is_word_byte(unsigned char c) {
  // High bytes count as word bytes, so a name run into a non-ASCII letter is not a whole word.
  return std::isalnum(c) != 0 || c >= 0x80;
}

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether `words` is in `text` with no letter or digit right before or after.
bool names_word(std::string_view text, std::string_view words) {
  for (std::size_t at = text.find(words); at != std::string_view::npos;
       at = text.find(words, at + 1)) {
    const std::size_t end = at + words.size();
    const bool starts = at == 0 || !is_word_byte(static_cast<unsigned char>(text[at - 1]));
    const bool ends = end == text.size() ||
                      !is_word_byte(static_cast<unsigned char>(words.back())) ||
                      !is_word_byte(static_cast<unsigned char>(text[end]));
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

std::string without_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      // Skips a CSI's parameter bytes up to its final byte in 0x40 to 0x7e, and the loop's ++i
      // then steps past that byte: "\x1b[1;32mHi" becomes " Hi". A CSI left unended takes the rest
      // of the text.
      while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7e))
        ++i;
    } else {
      // The loop's ++i then passes the byte after ESC; an ESC that is the text's last byte simply
      // ends the loop.
      ++i;  // ESC and the one byte after it
    }
    out += ' ';  // a cursor move may stand between two words
  }
  return out;
}

std::string software_named_in(std::string_view text) {
  const std::string plain = folded(without_escapes(text));
  for (const SoftwareSignature& signature : kSignatures)
    if (names_word(plain, signature.words)) return signature.name;
  return "";
}

}  // namespace bbsdir::tools

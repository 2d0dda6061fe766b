/*
 * Finds topic labels in board text by whole-word matching. Two fixed tables of platform and
 * interest topics are each built once on first use and handed out by reference. holds_phrase finds
 * a phrase only where the characters around it do not run on into a longer word. topics_in runs
 * that test for every word of every topic and collects the label of each topic that has any hit.
 * Callers pass text and words that are already case-folded; nothing here changes case.
 */
#include "tools/composer/keyword_topics.h"

#include <algorithm>
#include <cctype>

namespace bbsdir::tools {

namespace {

// Any byte with the high bit set counts as part of a word, so letters written as multi-byte UTF-8
// never act as word breaks.
bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80);
}

}  // namespace

// Package names count as words too: a board running AmiExpress is for the
// Amiga whatever its description says. Bare words that are also everyday
// English ("apple", "lord", "ham", "dos") are left out for the false hits
// they bring ("Big Apple", "Lord of the Rings").
const std::vector<Topic>& built_in_platforms() {
  // The words are written in lower case because they are compared against folded text as they
  // stand.
  static const std::vector<Topic> platforms = {
      {"Amiga", {"amiga", "amigaos", "amiexpress", "ami-express"}, ""},
      {"Commodore",
       {"commodore", "c64", "c-64", "c=64", "c128", "c-128", "vic-20", "vic20", "petscii",
        "color 64", "c-base", "c*base", "image bbs", "c-net"},
       ""},
      {"Apple II",
       {"apple ii", "apple iie", "apple iic", "apple iigs", "apple ][", "apple //", "apple2",
        "gbbs"},
       ""},
      {"Macintosh", {"macintosh", "mac os", "classic mac", "hermes bbs"}, ""},
      {"Atari", {"atari", "atari st", "atari 8-bit"}, ""},
      {"TRS-80 and CoCo", {"trs-80", "trs80", "coco", "color computer", "tandy"}, ""},
      {"CP/M", {"cp/m", "cpm"}, ""},
      {"MS-DOS and IBM PC", {"ms-dos", "msdos", "pc-dos", "ibm pc", "dos games"}, ""},
      {"TI-99", {"ti-99", "ti-99/4a", "ti99"}, ""},
      {"Sinclair and ZX Spectrum", {"sinclair", "zx spectrum", "zx81"}, ""},
      {"MSX", {"msx"}, ""},
      {"BBC Micro and Acorn", {"bbc micro", "risc os", "riscos"}, ""},
  };
  return platforms;
}

const std::vector<Topic>& built_in_interests() {
  static const std::vector<Topic> interests = {
      {"Door games",
       {"door games", "door game", "doors", "legend of the red dragon", "l.o.r.d.", "tradewars",
        "trade wars", "usurper", "barren realms elite"},
       ""},
      {"ANSI art", {"ansi", "ansi art", "ascii art", "art scene", "artscene"}, ""},
      {"Retro computing", {"retro", "vintage", "retrocomputing", "classic computers"}, ""},
      {"Linux and Unix", {"linux", "unix", "bsd"}, ""},
      {"Files", {"files", "file areas", "file base", "downloads", "shareware"}, ""},
      {"Message bases", {"message bases", "message base", "messages", "echomail", "forums"}, ""},
      {"Chat", {"chat", "teleconference", "multi-node chat"}, ""},
      {"Games", {"games", "gaming", "mud", "muds"}, ""},
      {"Programming", {"programming", "coding", "development"}, ""},
      {"Amateur radio", {"amateur radio", "ham radio", "packet radio", "hamradio"}, ""},
      {"Music", {"music", "chiptune", "mods", "trackers"}, ""},
      {"Science fiction", {"sci-fi", "science fiction", "star trek"}, ""},
      {"Hacking and phreaking", {"hacking", "phreaking", "h/p"}, ""},
      {"Local community", {"local", "community"}, ""},
      {"News and weather", {"news", "weather"}, ""},
  };
  return interests;
}

// An empty phrase is refused first: find("") matches at 0, so without this check every text would
// hold it.
bool holds_phrase(const std::string& text, const std::string& phrase) {
  if (phrase.empty()) return false;
  // Each occurrence is tried in turn, moving one byte on, so a failed first hit does not hide a
  // later whole one. For "c64" in "c640 and c64": at 0 the next character, '0', runs on; at 9 the
  // text ends, so it matches.
  for (std::size_t at = text.find(phrase); at != std::string::npos;
       at = text.find(phrase, at + 1)) {
    // A phrase that starts or ends in a mark ("/x", "apple //") needs no
    // blank there, only a word that does not run on.
    const bool start = at == 0 || !is_word_char(text[at - 1]) || !is_word_char(phrase.front());
    const std::size_t end = at + phrase.size();
    if (start && (end >= text.size() || !is_word_char(text[end]) || !is_word_char(phrase.back())))
      return true;
  }
  return false;
}

std::vector<std::string> topics_in(const std::string& text, const std::vector<Topic>& topics) {
  std::vector<std::string> labels;
  // A topic gives its label once, however many of its words match, because any_of stops at the
  // first hit.
  for (const Topic& topic : topics)
    if (std::any_of(topic.words.begin(), topic.words.end(),
                    [&](const std::string& word) { return holds_phrase(text, word); }))
      labels.push_back(topic.label);
  return labels;
}

}  // namespace bbsdir::tools

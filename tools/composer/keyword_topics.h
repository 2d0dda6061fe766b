// Topics a board is found under by the words of its name and description:
// the computers it is for (Amiga, Commodore, ...) and what it offers (door
// games, ANSI art, ...). Words match whole, in any case, so "Atari" is no hit
// in "Matariki" and "C64" none in "C640".
#pragma once

#include <string>
#include <vector>

namespace bbsdir::tools {

struct Topic {
  std::string label;
  std::vector<std::string> words;  // folded; a phrase may hold blanks
  std::string rule;                // where a layout file added it ("FILE:LINE"); "" if built in
};

const std::vector<Topic>& built_in_platforms();
const std::vector<Topic>& built_in_interests();

// Whether folded `text` holds folded `phrase` as whole words.
bool holds_phrase(const std::string& text, const std::string& phrase);

// The labels of the topics whose words folded `text` holds, in the topics' order.
std::vector<std::string> topics_in(const std::string& text, const std::vector<Topic>& topics);

}  // namespace bbsdir::tools

// The independent renderer: ansilove draws ANSI art and .BIN screen dumps as
// PNG pictures in the PC's 8x16 font, 16 pixels a text row.
#pragma once

#include <filesystem>

namespace bbsdir::fidelity {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

enum class InputKind { kAnsi, kBin };

// True when the ansilove program can be run.
bool ansilove_available();

// Draws `input` into the PNG `output`, 80 columns wide. Blinking cells are
// drawn with the bright background the blink bit stands for (iCE colours) in
// both kinds, so the two drawings treat the blink bit alike. False when
// ansilove fails.
bool draw(InputKind kind, const std::filesystem::path& input, const std::filesystem::path& output);

// Draws the .BIN `input` as the PC shows it, without iCE colours: a blinking
// cell in its shown phase, the blink bit taking no part in the background.
bool draw_shown(const std::filesystem::path& input, const std::filesystem::path& output);

}  // namespace bbsdir::fidelity

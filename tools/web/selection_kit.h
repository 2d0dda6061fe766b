// What a page's script needs to run the three category pages as the
// browser does: each page as the browser's page drawing leaves it before the
// marker is placed, with no option chosen and with every option chosen (the
// chosen-option arrows are cut from that one), and the grid of option values.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "console/screen.h"
#include "formats/data_names.h"
#include "formats/page_file.h"

namespace bbsdir {

struct SelectionPageKit {
  Frame none_chosen;
  Frame all_chosen;
  OptionGrid grid;
};

// Empty where the page's file cannot be opened.
std::array<std::optional<SelectionPageKit>, kSelectionPages> make_selection_kit(
    const std::filesystem::path& data_folder);

}  // namespace bbsdir

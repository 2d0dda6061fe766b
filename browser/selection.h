// The category selection screen: the three pages one at a time, a marker
// over their options, Space switching an option on or off. Page p edits
// criteria.wanted[p]; Enter leaves with the choices, Esc clears them all.
#pragma once

#include <optional>

#include "browser/outcome.h"
#include "browser/session.h"

namespace bbsdir {

// Runs the screen until the user leaves it; returns what interrupted a key
// wait, if anything did.
std::optional<Interrupt> run_selection(Session& session);

}  // namespace bbsdir

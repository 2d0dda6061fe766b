// The browser layer: the program's screens (intro, menu, detail view,
// category selection, farewell) and its flow, written on the PC console and
// reading the data directory through the formats layer. It may include the
// console and formats layers only, never a front end (terminal, headless),
// so that every screen runs the same whoever presents it.
//
// This header: what ends a screen besides its own keys. Every key wait can
// bring the user's break request or the end of all input; screens hand them
// back as values, and the program's entry answers them.
#pragma once

#include <optional>

#include "console/pc_console.h"

namespace bbsdir {

enum class Interrupt {
  kBreak,       // the user broke off: the farewell follows
  kInputEnded,  // no key will ever come: the program ends where it stands
};

inline std::optional<Interrupt> interrupt_of(const KeyboardByte& read) {
  switch (read.kind) {
    case KeyboardByte::Kind::kBreakRequested:
      return Interrupt::kBreak;
    case KeyboardByte::Kind::kInputEnded:
      return Interrupt::kInputEnded;
    case KeyboardByte::Kind::kKey:
      break;
  }
  return std::nullopt;
}

}  // namespace bbsdir

#pragma once

// A system file: an L-system with its rounds, and the step and angle to draw
// it with, as plain text that a person can write by hand. The window opens
// and saves them, the renderer reads them with --lsystem and writes them with
// --save-lsystem; both go through here, so a file saved by one opens in the
// other byte for byte.
//
//   # the dragon curve
//   axiom FX
//   rule X=X+YF+
//   rule Y=-FX-Y
//   iterations 30
//   ahead 0.01
//   right 90
//
// One item a line: a keyword, one space and the value, the rest of the line
// byte for byte. A line starting with '#' is a comment, an empty line is
// skipped, a CR before the LF is dropped. "axiom" once; "rule" any number of
// times, a later rule for the same symbol winning; "iterations" at most once,
// 0 when absent; "ahead" and "right" at most once each, the texts to type
// into the step and angle fields.

#include <optional>
#include <string>
#include <string_view>

#include "LSystem.h"

namespace cherepakha {

struct SystemFile {
  LSystemExpansion Expansion;
  std::optional<std::string> Ahead;
  std::optional<std::string> Right;
  bool operator==(const SystemFile&) const = default;
};

// The system file that saving an L-system with the step and angle fields'
// texts writes: both texts always given, empty ones too, so that opening it
// types them back whatever they were. The window's command field and its
// L-system dialog, and the renderer's form, all save through here.
SystemFile SystemFileOf(const LSystemExpansion& expansion, std::string ahead, std::string right);

// What reading a system file gave: the file, or the first mistake, whole, as
// the window shows it ("Строка 2: нужно «символ=замена»"), and its line
// (1-based; 0 for a file without an axiom, which no one line is to blame for).
struct SystemFileRead {
  SystemFile File;
  std::optional<std::string> Error;
  int ErrorLine = 0;
};

SystemFileRead ReadSystemFile(std::string_view bytes);

// The bytes of a system file that ReadSystemFile reads back as `file`: the
// axiom, the rules in order, the rounds always, then ahead and right when
// present. A value holding an LF, or ending in a CR, would not read back, so
// such a file is refused with the reason (Error set, Bytes empty).
struct SystemFileWrite {
  std::string Bytes;
  std::optional<std::string> Error;
};

SystemFileWrite WriteSystemFile(const SystemFile& file);

}  // namespace cherepakha

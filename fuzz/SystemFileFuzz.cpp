// Arbitrary bytes as a system file: reading gives a system, or a mistake on a
// line of the file (or, for a file without an axiom, on none), and never a
// half-read system beside a mistake. A system read and written back reads as
// the same system, and writing that again gives the same bytes; the one
// system that cannot be written back is one whose last line, not ended by
// LF, ends in a CR, which the writer refuses.
//
// The same bytes cut at every NUL are also taken as a system made by hand
// (the axiom; the step and the angle, each absent when its piece is empty
// and else the piece after its first byte; then one rule a piece, its first
// byte the symbol and the rest its replacement), values a file could never
// give: the writer either refuses
// it, for the reasons it names, or writes bytes that read back as it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "RuleLine.h"
#include "SystemFile.h"

namespace {

using cherepakha::SystemFile;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "SystemFileFuzz: %s\n", what);
  std::abort();
}

// Whether a value could not stand on a line of its own.
bool Unwritable(std::string_view value) {
  return value.find('\n') != std::string_view::npos || value.ends_with('\r');
}

bool AnyUnwritable(const SystemFile& file) {
  const cherepakha::LSystem& system = file.Expansion.System;
  if (Unwritable(system.Axiom)) return true;
  for (const cherepakha::LSystemRule& rule : system.Rules) {
    if (rule.Symbol == '\n' || Unwritable(rule.Replacement)) return true;
  }
  return (file.Ahead && Unwritable(*file.Ahead)) || (file.Right && Unwritable(*file.Right));
}

// Writes `file`, reads it back and writes it again: the same system and the
// same bytes, or a refusal exactly when a value cannot be written.
void CheckWritten(const SystemFile& file) {
  const cherepakha::SystemFileWrite written = cherepakha::WriteSystemFile(file);
  if (written.Error) {
    if (!written.Bytes.empty()) Fail("a refused file has bytes");
    if (!AnyUnwritable(file)) Fail("a writable system is refused");
    return;
  }
  if (AnyUnwritable(file)) Fail("a system that cannot read back is written");
  const cherepakha::SystemFileRead read = cherepakha::ReadSystemFile(written.Bytes);
  if (read.Error) Fail("a written system does not read back");
  if (!(read.File == file)) Fail("a written system reads back as another");
  if (cherepakha::WriteSystemFile(read.File).Bytes != written.Bytes) {
    Fail("writing the system again gives other bytes");
  }
}

// The bytes cut at NULs as a system with any values at all.
SystemFile MadeByHand(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  while (true) {
    const size_t nul = bytes.find('\0');
    pieces.push_back(bytes.substr(0, nul));
    if (nul == std::string_view::npos) break;
    bytes.remove_prefix(nul + 1);
  }
  SystemFile file;
  file.Expansion.System.Axiom = pieces[0];
  file.Expansion.Rounds = static_cast<uint32_t>(bytes.size() % (cherepakha::kMaxRounds + 1));
  if (pieces.size() > 1 && !pieces[1].empty()) file.Ahead = pieces[1].substr(1);
  if (pieces.size() > 2 && !pieces[2].empty()) file.Right = pieces[2].substr(1);
  for (size_t i = 3; i < pieces.size(); ++i) {
    if (pieces[i].empty()) continue;
    file.Expansion.System.Rules.push_back({pieces[i][0], std::string(pieces[i].substr(1))});
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const cherepakha::SystemFileRead read = cherepakha::ReadSystemFile(bytes);
  if (read.Error) {
    const std::vector<std::string_view> lines = cherepakha::SplitLines(bytes);
    if (read.ErrorLine < 0 || static_cast<size_t>(read.ErrorLine) > lines.size()) {
      Fail("a mistake on a line the file does not have");
    }
    if (read.ErrorLine == 0) {
      for (const std::string_view line : lines) {
        if (line.starts_with("axiom ")) Fail("a mistake on no line in a file with an axiom");
      }
    }
    if (read.Error->empty()) Fail("a mistake without words");
    if (!(read.File == SystemFile{})) Fail("a mistake beside a system");
  } else {
    CheckWritten(read.File);
  }
  CheckWritten(MadeByHand(bytes));
  return 0;
}

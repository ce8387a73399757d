#pragma once

// An L-system as data: its axiom, its rules and how many rounds to rewrite,
// shared by the walk, the reader of system files and the dialog.

#include <cstdint>
#include <string>
#include <vector>

namespace cherepakha {

// One rewriting rule: every `Symbol` becomes `Replacement`.
struct LSystemRule {
  char Symbol = 0;
  std::string Replacement;
  bool operator==(const LSystemRule&) const = default;
};

// A deterministic context-free L-system over bytes. Each rewrite replaces
// every symbol at once; a symbol without a rule stands for itself. With
// X -> X+YF+ and Y -> -FX-Y the axiom "FX" becomes "FX+YF+" and then
// "FX+YF++-FX-YF+". When two rules name the same symbol the last one counts.
struct LSystem {
  std::string Axiom;
  std::vector<LSystemRule> Rules;
  bool operator==(const LSystem&) const = default;
};

// The most rewrites an expansion may ask for. Walking an expansion holds one
// small frame per rewrite, and any system that grows at all is longer than
// 2^64 commands well before this.
inline constexpr uint32_t kMaxRounds = 100000;

// A command string given as the L-system that produces it: the axiom
// rewritten `Rounds` times (at most kMaxRounds).
struct LSystemExpansion {
  LSystem System;
  uint32_t Rounds = 0;
  bool operator==(const LSystemExpansion&) const = default;
};

}  // namespace cherepakha

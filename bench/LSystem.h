#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cherepakha {

// One rewriting rule: every `Symbol` becomes `Replacement`.
struct LSystemRule {
  char Symbol = 0;
  std::string Replacement;
};

// A deterministic context-free L-system over bytes.
struct LSystem {
  std::string Axiom;
  std::vector<LSystemRule> Rules;
};

// The string after `iterations` rewrites of the axiom. Each rewrite replaces
// every symbol at once; a symbol without a rule is copied, so with X -> X+YF+
// and Y -> -FX-Y the axiom "FX" becomes "FX+YF+" and then "FX+YF++-FX-YF+".
// Zero iterations give the axiom. When two rules name the same symbol the
// last one counts.
std::string Expand(const LSystem& system, int iterations);

}  // namespace cherepakha

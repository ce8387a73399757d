/*
 * Rewrites the axiom round by round between two strings, finding each byte's replacement by table
 * lookup rather than a search through the rules.
 */
#include "LSystem.h"

#include <array>
#include <cstddef>

namespace cherepakha {

std::string Expand(const LSystem& system, int iterations) {
  std::array<const std::string*, 256> rules{};
  for (const LSystemRule& rule : system.Rules) {
    // Without the cast, bytes above 0x7F would index negatively where char is signed.
    rules[static_cast<unsigned char>(rule.Symbol)] = &rule.Replacement;
  }

  std::string current = system.Axiom;
  std::string next;
  for (int i = 0; i < iterations; ++i) {
    // Sizing the result first keeps a 16-million-byte rewrite to one
    // allocation.
    std::size_t size = 0;
    for (const char symbol : current) {
      const std::string* replacement = rules[static_cast<unsigned char>(symbol)];
      // For the dragon's "FX" this gives 1 + 5 = 6.
      size += replacement != nullptr ? replacement->size() : 1;
    }
    next.clear();
    next.reserve(size);
    for (const char symbol : current) {
      const std::string* replacement = rules[static_cast<unsigned char>(symbol)];
      if (replacement != nullptr) {
        next += *replacement;
      } else {
        next += symbol;
      }
    }
    // The old text's buffer becomes the next round's output, so its capacity is reused.
    current.swap(next);
  }
  return current;
}

}  // namespace cherepakha

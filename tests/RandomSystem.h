#pragma once

// Random small L-systems for the tests that compare a system read without
// being built against its built text.

#include <cstddef>
#include <random>
#include <span>
#include <string>

#include "LSystem.h"

namespace cherepakha {

// A random system over `bytes`: an axiom of up to 4 of them and up to 4
// rules of up to 5, about one rule in five erasing its symbol.
inline LSystem RandomSystemOver(std::mt19937& random, std::span<const char> bytes) {
  std::uniform_int_distribution<std::size_t> byte(0, bytes.size() - 1);
  const auto randomText = [&](std::size_t longest) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, longest)(random), '\0');
    for (char& c : text) c = bytes[byte(random)];
    return text;
  };
  LSystem system{randomText(4), {}};
  const int rules = std::uniform_int_distribution<int>(0, 4)(random);
  for (int i = 0; i < rules; ++i) {
    const char symbol = bytes[byte(random)];
    const bool erase = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    system.Rules.push_back({symbol, erase ? std::string() : randomText(5)});
  }
  return system;
}

}  // namespace cherepakha

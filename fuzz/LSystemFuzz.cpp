// Small L-systems against the plainest expansion there is, rewriting the
// whole text round by round: the walk, read in pieces of random sizes, gives
// the same bytes, Expand gives them too, ExpansionLength counts them, and
// reads by position (ExpansionText, what the command field shows) give the
// bytes at those positions.
//
// The input is the number of rounds (one byte), then lines: the axiom, then
// one rule per line, its first byte the symbol and its replacement after the
// second byte ("X=X+YF+"). A later rule for a symbol replaces an earlier one,
// as in the system itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ExpansionText.h"
#include "LSystem.h"
#include "LSystemWalk.h"

namespace {

// Expansions longer than this are not built: the reference is quadratic in
// the rounds, and a few kilobytes already cross every block and frame limit
// of the walk that matters.
constexpr std::size_t kMaxExpansion = 4096;
// Pieces are mostly a few bytes, so that pieces end inside replacements and
// blocks at every depth, and now and then long.
constexpr std::size_t kLongPiece = 3000;

cherepakha::LSystem ReadSystem(std::string_view text) {
  cherepakha::LSystem system;
  bool axiom = true;
  while (true) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (axiom) {
      system.Axiom = std::string(line);
      axiom = false;
    } else if (!line.empty()) {
      const std::size_t replacement = std::min<std::size_t>(2, line.size());
      system.Rules.push_back({line[0], std::string(line.substr(replacement))});
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return system;
}

// Each byte's replacement, nullptr for none; the last rule for a byte counts.
using Replacements = std::array<const std::string*, 256>;

Replacements ReplacementTable(const cherepakha::LSystem& system) {
  Replacements table{};
  for (const cherepakha::LSystemRule& rule : system.Rules) {
    table[static_cast<unsigned char>(rule.Symbol)] = &rule.Replacement;
  }
  return table;
}

// Rewrites every byte of `text` at once; nullopt once longer than the limit.
std::optional<std::string> RewriteOnce(const Replacements& table, const std::string& text) {
  std::string next;
  for (const char c : text) {
    const std::string* replacement = table[static_cast<unsigned char>(c)];
    if (replacement == nullptr) {
      next += c;
    } else {
      next += *replacement;
    }
    if (next.size() > kMaxExpansion) return std::nullopt;
  }
  return next;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cherepakha;
  if (size == 0) return 0;
  const uint32_t rounds = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const LSystem system = ReadSystem(text);

  const Replacements table = ReplacementTable(system);
  std::string expected = system.Axiom;
  for (uint32_t round = 0; round < rounds; ++round) {
    std::optional<std::string> next = RewriteOnce(table, expected);
    if (!next) return 0;
    // A text that a round leaves as it was stays so for every later round.
    if (*next == expected) break;
    expected = std::move(*next);
  }

  if (ExpansionLength(system, rounds) != expected.size()) std::abort();
  if (Expand(system, rounds) != expected) std::abort();

  std::minstd_rand pieces(static_cast<uint32_t>(std::hash<std::string_view>{}(text)));
  LSystemWalk walk(system, rounds);
  std::string walked;
  std::vector<char> buffer(kLongPiece);
  while (true) {
    const std::size_t want = pieces() % 8 == 0 ? pieces() % kLongPiece : pieces() % 8;
    const std::size_t got = walk.Next({buffer.data(), want});
    if (got > want) std::abort();
    walked.append(buffer.data(), got);
    // A piece comes back short only at the end; an empty one asks for nothing.
    if (got < want) break;
    if (walked.size() > expected.size()) std::abort();
  }
  if (walked != expected) std::abort();
  // The end stays the end.
  if (walk.Next({buffer.data(), buffer.size()}) != 0) std::abort();

  const ExpansionText byPosition(LSystemExpansion{system, rounds});
  if (byPosition.Length() != expected.size()) std::abort();
  for (int read = 0; read < 16; ++read) {
    // Now and then from past the end, where nothing is read.
    const uint64_t position = pieces() % (expected.size() + 2);
    const std::size_t want = pieces() % 8 == 0 ? pieces() % kLongPiece : pieces() % 8;
    const std::size_t got = byPosition.Read(position, {buffer.data(), want});
    const std::size_t available = position < expected.size() ? expected.size() - position : 0;
    if (got != std::min(want, available)) std::abort();
    if (got != 0 &&
        std::string_view(buffer.data(), got) != std::string_view(expected).substr(position, got)) {
      std::abort();
    }
  }
  return 0;
}

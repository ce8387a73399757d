#pragma once

// What a command source gives, read in small pieces, and a source that
// stands for a command file without one, for the tests of whoever holds or
// reads sources.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "CommandSource.h"
#include "TextSource.h"

namespace cherepakha {

// The source's text from its start, read three bytes at a time so that
// pieces end everywhere.
inline std::string ReadThrough(CommandSource& source) {
  source.Restart();
  std::string text;
  char piece[3];
  while (const std::size_t got = source.Next(piece)) text.append(piece, got);
  return text;
}

// A command file's source, made from a text.
class FileLikeSource final : public CommandSource {
 public:
  explicit FileLikeSource(std::string text) : Text_(std::move(text)) {}
  uint64_t Restart() override { return Inner_.Restart(); }
  std::size_t Next(std::span<char> buffer) override { return Inner_.Next(buffer); }

 private:
  std::string Text_;
  TextSource Inner_{Text_};
};

}  // namespace cherepakha

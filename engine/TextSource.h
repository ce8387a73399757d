#pragma once

// A text held in memory, seen as a source, so that a run or a save takes the
// typed text, an L-system and a command file through the same calls.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "CommandSource.h"

namespace cherepakha {

// Reads a text that someone else holds; it must outlive the source and stay
// unchanged while it is read.
class TextSource final : public CommandSource {
 public:
  explicit TextSource(std::string_view text) : Text_(text) {}

  uint64_t Restart() override {
    At_ = 0;
    return Text_.size();
  }

  std::size_t Next(std::span<char> buffer) override {
    const std::size_t got = std::min(buffer.size(), Text_.size() - At_);
    if (got != 0) std::memcpy(buffer.data(), Text_.data() + At_, got);
    At_ += got;
    return got;
  }

  std::optional<std::string_view> Held() const override { return Text_; }

 private:
  std::string_view Text_;
  std::size_t At_ = 0;
};

}  // namespace cherepakha

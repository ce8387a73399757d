#include "GapText.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace cherepakha {

namespace {

// The smallest gap a grown text gets: room for a burst of typing.
constexpr size_t kMinimumGap = 256;

}  // namespace

std::string GapText::Slice(size_t pos, size_t length) const {
  if (Lent_) return Lent_->substr(pos, length);
  std::string out(length, '\0');
  const size_t before = pos < GapStart_ ? std::min(length, GapStart_ - pos) : 0;
  std::memcpy(out.data(), Bytes_.data() + pos, before);
  std::memcpy(out.data() + before, Bytes_.data() + pos + before + GapLength(), length - before);
  return out;
}

void GapText::MoveGap(size_t pos) {
  char* data = Bytes_.data();
  if (pos < GapStart_) {
    const size_t count = GapStart_ - pos;
    std::memmove(data + GapEnd_ - count, data + pos, count);
    GapStart_ -= count;
    GapEnd_ -= count;
  } else if (pos > GapStart_) {
    const size_t count = pos - GapStart_;
    std::memmove(data + GapStart_, data + GapEnd_, count);
    GapStart_ += count;
    GapEnd_ += count;
  }
}

void GapText::Insert(size_t pos, std::string_view bytes) {
  assert(!Lent_ && pos <= Size());
  if (bytes.empty()) return;
  if (GapLength() < bytes.size()) {
    // Grown by an eighth of the text, so that typing stays cheap on average
    // while the buffer stays about one byte a character.
    const size_t size = Size();
    const size_t gap = std::max({bytes.size(), size / 8, kMinimumGap});
    std::string grown(size + gap, '\0');
    const size_t after = size - pos;
    const char* data = Bytes_.data();
    // Written with the gap at `pos`: before it, the gap, after it.
    if (pos <= GapStart_) {
      std::memcpy(grown.data(), data, pos);
      std::memcpy(grown.data() + pos + gap, data + pos, GapStart_ - pos);
      std::memcpy(grown.data() + GapStart_ + gap, data + GapEnd_, Bytes_.size() - GapEnd_);
    } else {
      std::memcpy(grown.data(), data, GapStart_);
      std::memcpy(grown.data() + GapStart_, data + GapEnd_, pos - GapStart_);
      std::memcpy(grown.data() + pos + gap, data + GapEnd_ + pos - GapStart_, after);
    }
    Bytes_ = std::move(grown);
    GapStart_ = pos;
    GapEnd_ = pos + gap;
  } else {
    MoveGap(pos);
  }
  std::memcpy(Bytes_.data() + GapStart_, bytes.data(), bytes.size());
  GapStart_ += bytes.size();
}

std::string GapText::Erase(size_t pos, size_t length) {
  assert(!Lent_ && pos + length <= Size());
  if (pos == 0 && length == Size()) {
    MoveGap(Size());
    Bytes_.resize(GapStart_);
    std::string all = std::move(Bytes_);
    Bytes_.clear();
    GapStart_ = GapEnd_ = 0;
    return all;
  }
  std::string removed = Slice(pos, length);
  MoveGap(pos);
  GapEnd_ += length;
  return removed;
}

void GapText::Adopt(std::string bytes) {
  assert(!Lent_);
  Bytes_ = std::move(bytes);
  GapStart_ = Bytes_.size();
  // The room the string already has becomes the gap: a text lent and taken
  // back gets its old gap again instead of growing at the next key.
  Bytes_.resize(Bytes_.capacity());
  GapEnd_ = Bytes_.size();
}

void GapText::LendTo(std::string& borrower) {
  assert(!Lent_);
  MoveGap(Size());
  Bytes_.resize(GapStart_);
  borrower = std::move(Bytes_);
  Bytes_.clear();
  GapStart_ = GapEnd_ = 0;
  Lent_ = &borrower;
}

void GapText::TakeBack() {
  assert(Lent_);
  std::string* borrower = std::exchange(Lent_, nullptr);
  Adopt(std::move(*borrower));
  borrower->clear();
}

}  // namespace cherepakha

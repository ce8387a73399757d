#include "GapText.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace cherepakha {

namespace {

// The smallest gap a grown text gets: room for a burst of typing.
constexpr size_t kMinimumGap = 256;

// The bytes of `bytes` that are not ASCII.
size_t CountNonAscii(std::string_view bytes) {
  size_t count = 0;
  for (const char c : bytes) count += static_cast<unsigned char>(c) >> 7;
  return count;
}

}  // namespace

std::string GapText::Slice(size_t pos, size_t length) const {
  if (Lent_) return Lent_->substr(pos, length);
  std::string out;
  out.reserve(length);
  AppendTo(out, pos, length);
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

void GapText::AppendTo(std::string& out, size_t pos, size_t length) const {
  const size_t before = pos < GapStart_ ? std::min(length, GapStart_ - pos) : 0;
  out.append(Bytes_.data() + pos, before);
  out.append(Bytes_.data() + pos + before + GapLength(), length - before);
}

void GapText::Grow(size_t pos, std::string_view bytes, size_t minimumGap) {
  // A new buffer with the bytes in place and an eighth of the text as the
  // gap after them, so that typing stays cheap on average while the buffer
  // stays about one byte a character. Written piece by piece, so that only
  // the gap is ever filled with zeros.
  const size_t size = Size() + bytes.size();
  const size_t room = std::max(size / 8, kMinimumGap) + minimumGap;
  std::string grown;
  grown.reserve(size + room);
  // Counted once the room is there: a paste that cannot fit reads nothing.
  NonAscii_ += CountNonAscii(bytes);
  AppendTo(grown, 0, pos);
  grown.append(bytes);
  grown.append(room, '\0');
  AppendTo(grown, pos, Size() - pos);
  Bytes_ = std::move(grown);
  GapStart_ = pos + bytes.size();
  GapEnd_ = GapStart_ + room;
}

void GapText::Insert(size_t pos, std::string_view bytes) {
  assert(!Lent_ && pos <= Size());
  if (bytes.empty()) return;
  if (GapLength() < bytes.size()) {
    Grow(pos, bytes, 0);
    return;
  }
  MoveGap(pos);
  std::memcpy(Bytes_.data() + GapStart_, bytes.data(), bytes.size());
  GapStart_ += bytes.size();
  NonAscii_ += CountNonAscii(bytes);
}

void GapText::ReserveGap(size_t bytes) {
  assert(!Lent_);
  if (GapLength() < bytes) Grow(GapStart_, {}, bytes);
}

std::string GapText::Erase(size_t pos, size_t length) {
  std::string removed;
  EraseInto(pos, length, removed);
  return removed;
}

void GapText::EraseInto(size_t pos, size_t length, std::string& removed) {
  assert(!Lent_ && pos + length <= Size());
  if (pos == 0 && length == Size()) {
    MoveGap(Size());
    Bytes_.resize(GapStart_);
    removed = std::move(Bytes_);
    Bytes_.clear();
    GapStart_ = GapEnd_ = 0;
    NonAscii_ = 0;
    return;
  }
  removed.clear();
  // Copied first: when `removed` must grow and cannot, nothing has changed.
  AppendTo(removed, pos, length);
  MoveGap(pos);
  GapEnd_ += length;
  NonAscii_ -= CountNonAscii(removed);
}

void GapText::MakeRoom(std::string& bytes, size_t extra) {
  // Room for typing is made now, while the text is being replaced anyway,
  // rather than by a copy of the whole text at the first key.
  const size_t room = std::max({bytes.size() / 8, kMinimumGap, extra});
  if (bytes.capacity() - bytes.size() < room) bytes.reserve(bytes.size() + room);
}

void GapText::Adopt(std::string bytes) {
  assert(!Lent_);
  MakeRoom(bytes);
  NonAscii_ = CountNonAscii(bytes);
  Take(std::move(bytes));
}

void GapText::Take(std::string bytes) {
  Bytes_ = std::move(bytes);
  GapStart_ = Bytes_.size();
  // The room the string already has becomes the gap: a text lent and taken
  // back gets its old gap again.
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
  Take(std::move(*borrower));
  borrower->clear();
}

}  // namespace cherepakha

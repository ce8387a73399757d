#pragma once

// The bytes of a field's text, kept so that typing anywhere in a huge text
// moves only what lies between this edit and the last.

#include <cstddef>
#include <string>
#include <string_view>

namespace cherepakha {

// Bytes with a gap at the last edit, so that typing anywhere in a text of a
// hundred million bytes moves only the bytes between this edit and the last
// one. The gap lives inside one std::string, so closing it leaves exactly the
// string the form reads: "ab|gap|cd" becomes "abcd" by one move of "cd".
//
// The bytes can be lent to a borrower (the form, during a click): they are
// moved, not copied, into the borrower's string and read from there until
// they are taken back. Nothing may change them meanwhile.
class GapText {
 public:
  size_t Size() const { return Lent_ ? Lent_->size() : Bytes_.size() - GapLength(); }
  bool Empty() const { return Size() == 0; }
  bool Lent() const { return Lent_ != nullptr; }
  // How many bytes are not ASCII; with none, every byte is one character.
  size_t NonAsciiBytes() const { return NonAscii_; }

  // The byte at `pos` < Size().
  char At(size_t pos) const {
    if (Lent_) return (*Lent_)[pos];
    return pos < GapStart_ ? Bytes_[pos] : Bytes_[pos + GapLength()];
  }
  // Copies the bytes [pos, pos + length) out, both within the text.
  std::string Slice(size_t pos, size_t length) const;

  // Inserts `bytes` at `pos` <= Size(). Throws std::bad_alloc when the text
  // must grow and cannot; the text is then unchanged.
  void Insert(size_t pos, std::string_view bytes);
  // Removes [pos, pos + length) and returns the removed bytes. Removing the
  // whole text hands its buffer over instead of copying it.
  std::string Erase(size_t pos, size_t length);
  // The same into `removed`, which allocates nothing when its capacity holds
  // `length` bytes (or the whole text goes): so an edit that has made its
  // room first cannot fail halfway.
  void EraseInto(size_t pos, size_t length, std::string& removed);
  // Makes the gap hold at least `bytes`, and room for typing after them, so
  // that inserting that many cannot fail. Throws std::bad_alloc, leaving the
  // text as it was.
  void ReserveGap(size_t bytes);
  // Replaces the whole text by `bytes`, taking over their buffer, which
  // grows first (a copy) when it has no room for typing. Throws
  // std::bad_alloc when it cannot grow; the text is then unchanged.
  void Adopt(std::string bytes);
  // Gives `bytes` the spare room Adopt wants, and at least `extra` bytes of
  // it, so that adopting them later (and inserting `extra` bytes) cannot
  // fail. Throws std::bad_alloc, leaving `bytes` as they were.
  static void MakeRoom(std::string& bytes, size_t extra = 0);

  // Closes the gap and moves the bytes into `borrower`, whose string stays
  // the text until TakeBack. Moves the bytes at most once, never copies them.
  void LendTo(std::string& borrower);
  // Takes the bytes back from the borrower, without moving them.
  void TakeBack();
  // Where the bytes live while closed and lent: for checking that lending
  // copied nothing.
  const char* LentData() const { return Lent_ ? Lent_->data() : nullptr; }

 private:
  size_t GapLength() const { return GapEnd_ - GapStart_; }
  // Appends the bytes [pos, pos + length) of the text to `out`.
  void AppendTo(std::string& out, size_t pos, size_t length) const;
  // Makes `bytes` the text as they are, their spare room the gap.
  void Take(std::string bytes);
  // Moves the gap so that it starts at `pos`.
  void MoveGap(size_t pos);
  // A new buffer with `bytes` inserted at `pos` and a gap after them of
  // `minimumGap` and the usual room for typing besides; the text is
  // unchanged when it throws.
  void Grow(size_t pos, std::string_view bytes, size_t minimumGap);

  std::string Bytes_;
  size_t GapStart_ = 0;
  size_t GapEnd_ = 0;
  std::string* Lent_ = nullptr;
  size_t NonAscii_ = 0;
};

}  // namespace cherepakha

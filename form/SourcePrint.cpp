#include "SourcePrint.h"

#include <algorithm>
#include <memory>

namespace cherepakha {
namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3;
// The piece a check reads at a time.
constexpr std::size_t kCheckPiece = std::size_t{1} << 16;

}  // namespace

void SourcePrint::Take(std::string_view bytes) {
  uint64_t hash = Hash;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * kFnvPrime;
  }
  Hash = hash;
  Bytes += bytes.size();
}

uint64_t PrintedSource::Restart() {
  Print_ = {};
  return Source_.Restart();
}

std::size_t PrintedSource::Next(std::span<char> buffer) {
  const std::size_t got = Source_.Next(buffer);
  if (got == 0) {
    Print_.Ended = true;
  } else {
    Print_.Take(std::string_view(buffer.data(), got));
  }
  return got;
}

PrintCheck CheckPrint(CommandSource& source, const SourcePrint& print) {
  source.Restart();
  const auto piece = std::make_unique_for_overwrite<char[]>(kCheckPiece);
  SourcePrint seen;
  // Reads until the print's bytes are all seen and, when the print met the
  // end, until the end or one byte past the print.
  for (;;) {
    const std::size_t got = source.Next(std::span<char>(piece.get(), kCheckPiece));
    if (got == 0) {
      // A pass that fails cannot vouch for the bytes it did not read, nor
      // for an end that a failure may have faked.
      if (source.Failure()) return PrintCheck::Unreadable;
      seen.Ended = true;
      break;
    }
    const uint64_t wanted = print.Bytes - std::min(print.Bytes, seen.Bytes);
    const std::size_t taken = static_cast<std::size_t>(std::min<uint64_t>(got, wanted));
    seen.Take(std::string_view(piece.get(), taken));
    if (taken < got) {
      // A byte past the print: more than there was, if the print met the end.
      if (print.Ended) return PrintCheck::Changed;
      break;
    }
    if (!print.Ended && seen.Bytes == print.Bytes) break;
  }
  if (seen.Bytes != print.Bytes || seen.Hash != print.Hash) return PrintCheck::Changed;
  if (print.Ended && !seen.Ended) return PrintCheck::Changed;
  return PrintCheck::Same;
}

}  // namespace cherepakha

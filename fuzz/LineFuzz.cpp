// Random 64-bit endpoints and a small box: the clipped line must be exactly
// the pixels of the unclipped line inside the box, and its visible run can
// never be longer than the box.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LineReference.h"
#include "LineRun.h"

namespace {

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cherepakha;
  const PixelPoint from{Take<int64_t>(data, size), Take<int64_t>(data, size)};
  const PixelPoint to{Take<int64_t>(data, size), Take<int64_t>(data, size)};
  const int64_t left = Take<int8_t>(data, size);
  const int64_t top = Take<int8_t>(data, size);
  const ClipBox box{left, top, left + Take<uint8_t>(data, size) % 24,
                    top + Take<uint8_t>(data, size) % 24};

  const LineRun run = ClipLine(from, to, box);
  const uint64_t longestSide =
      static_cast<uint64_t>(std::max<int64_t>(box.Right - box.Left, box.Bottom - box.Top));
  if (run.Count > longestSide) std::abort();

  std::vector<bool> painted(24 * 24, false);
  VisitPixels(run, [&](int64_t x, int64_t y) {
    if (!box.Contains({x, y}) || painted[(y - top) * 24 + (x - left)]) std::abort();
    painted[(y - top) * 24 + (x - left)] = true;
  });
  for (int64_t y = box.Top; y < box.Bottom; ++y) {
    for (int64_t x = box.Left; x < box.Right; ++x) {
      if (painted[(y - top) * 24 + (x - left)] != reference::OnLineReference(from, to, {x, y})) {
        std::abort();
      }
    }
  }
  return 0;
}

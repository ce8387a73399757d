#pragma once

// A global operator new that a test can make fail at a chosen allocation, to
// show what running out of memory there does. It replaces the program's, so
// exactly one source file of a binary includes this header.

#include <atomic>
#include <cstdlib>
#include <new>

namespace cherepakha {

// Makes the nth allocation from now fail, on whichever thread it comes;
// 0 lets every allocation through.
inline std::atomic<long> gAllocationsToFailure{0};

inline void FailAllocation(long nth) {
  gAllocationsToFailure = nth;
}

}  // namespace cherepakha

// GCC sees new's malloc and delete's free through the replacements and warns
// of a mismatch that they make on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  // Counts down only while a failure is set, and fails exactly once.
  long left = cherepakha::gAllocationsToFailure.load();
  while (left > 0 && !cherepakha::gAllocationsToFailure.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

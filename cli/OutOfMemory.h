#pragma once

// Running out of memory in the renderer, reported as its other failures are:
// one line naming what could not be done ("cannot read 'big.txt': Cannot
// allocate memory"), exit status 1, and every file at its path as it was.

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace cherepakha {

// Memory ran out while doing what() says: "cannot read 'big.txt'".
class OutOfMemory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns work(); when memory runs out inside it, throws OutOfMemory(what)
// instead. A length too large for a string or a vector counts as running
// out: it is the same request for more than the process can hold.
template <typename Work>
decltype(auto) NamingOutOfMemory(const std::string& what, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory(what);
  } catch (const std::length_error&) {
    throw OutOfMemory(what);
  }
}

}  // namespace cherepakha

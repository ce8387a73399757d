#pragma once

// The errors a click can end with, and the message each is reported with.

#include <stdexcept>
#include <string>

namespace cherepakha {

// An error that ends the running click handler and is shown to the user by the
// application's error report. The drawing and the turtle keep whatever the
// commands before the error did.
class ReportedError : public std::runtime_error {
 public:
  explicit ReportedError(const std::string& message) : std::runtime_error(message) {}
};

enum class FloatFault { Overflow, Invalid };

// What the x87 unit raises when its overflow or invalid-operation exception is
// unmasked: a value too large for the double it is stored into, or a pixel
// coordinate outside the 64-bit integer range.
class FloatError : public ReportedError {
 public:
  explicit FloatError(FloatFault fault)
      : ReportedError(fault == FloatFault::Overflow ? "Floating point overflow"
                                                    : "Invalid floating point operation"),
        Fault_(fault) {}

  FloatFault Fault() const { return Fault_; }

 private:
  FloatFault Fault_;
};

// Raised by Save when every slot of the saved-state stack is taken.
class StackFullError : public ReportedError {
 public:
  StackFullError() : ReportedError("Слишком много сохраненных состояний") {}
};

}  // namespace cherepakha

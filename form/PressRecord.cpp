#include "PressRecord.h"

#include <bit>
#include <utility>

namespace cherepakha {
namespace {

// Bit for bit: -0 and 0 show differently on the panels.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SamePress(const RecordedPress& a, const RecordedPress& b) {
  // The texts and contents are shared whenever they are equal (Shared), so
  // comparing the pointers compares them.
  return a.What == b.What && a.Pressed == b.Pressed && a.Ahead == b.Ahead && a.Right == b.Right &&
         a.Loop == b.Loop && a.Commands == b.Commands && a.Report == b.Report &&
         a.StoppedAtCheck == b.StoppedAtCheck && SameBits(a.X, b.X) && SameBits(a.Y, b.Y);
}

}  // namespace

void PressRecord::Reset(ClientSize client) noexcept {
  // Swapped out rather than cleared, so the memory goes back at once.
  std::vector<RecordedPress>().swap(Presses_);
  Client_ = client;
  Count_ = 0;
  Lost_ = false;
  LastAhead_.reset();
  LastRight_.reset();
  LastLoop_.reset();
  LastCommands_.reset();
  LastReport_.reset();
}

void PressRecord::Lose() noexcept {
  const ClientSize client = Client_;
  Reset(client);
  Lost_ = true;
}

std::shared_ptr<const std::string> PressRecord::Shared(std::shared_ptr<const std::string>& last,
                                                       const std::string& text) {
  if (!last || *last != text) last = std::make_shared<const std::string>(text);
  return last;
}

void PressRecord::AddPress(Button button, const FieldTexts& fields, const CommandContent* commands,
                           const std::optional<SourcePrint>& print, uint64_t stoppedAtCheck,
                           const std::optional<std::string>& report) {
  if (Lost_) return;
  // Built aside and committed only once everything is allocated, so that
  // running out of memory leaves the record as it was.
  auto ahead = LastAhead_;
  auto right = LastRight_;
  auto loop = LastLoop_;
  auto lastCommands = LastCommands_;
  auto lastReport = LastReport_;
  RecordedPress press;
  press.Pressed = button;
  press.Ahead = Shared(ahead, fields.Ahead);
  press.Right = Shared(right, fields.Right);
  press.Loop = Shared(loop, fields.Loop);
  if (commands != nullptr) {
    if (!lastCommands || lastCommands->Content != *commands || lastCommands->Print != print) {
      lastCommands = std::make_shared<const RecordedCommands>(RecordedCommands{*commands, print});
    }
    press.Commands = lastCommands;
  }
  if (report) {
    if (!lastReport || *lastReport != *report) {
      lastReport = std::make_shared<const std::string>(*report);
    }
    press.Report = lastReport;
  }
  press.StoppedAtCheck = stoppedAtCheck;
  Append(std::move(press));
  LastAhead_ = std::move(ahead);
  LastRight_ = std::move(right);
  LastLoop_ = std::move(loop);
  LastCommands_ = std::move(lastCommands);
  LastReport_ = std::move(lastReport);
}

void PressRecord::AddLift(double x, double y) {
  if (Lost_) return;
  RecordedPress lift;
  lift.What = RecordedPress::Kind::Lift;
  lift.X = x;
  lift.Y = y;
  Append(std::move(lift));
}

void PressRecord::Append(RecordedPress press) {
  if (!Presses_.empty() && SamePress(Presses_.back(), press)) {
    ++Presses_.back().Times;
  } else {
    Presses_.push_back(std::move(press));
  }
  ++Count_;
}

}  // namespace cherepakha

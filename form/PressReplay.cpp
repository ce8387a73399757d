#include "PressReplay.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "FieldRead.h"
#include "LSystemLengths.h"
#include "LSystemWalk.h"
#include "TextSource.h"

namespace cherepakha {
namespace {

// The progress units of one press: a long press's own progress is counted
// within them, so the bar moves through a single long run as well as through
// many short presses.
constexpr uint64_t kPressUnits = uint64_t{1} << 16;

// Stops a press at the check where a cancel had stopped it, and passes its
// progress on to the replay's control within the press's share.
class ReplayedChecks final : public RunControl {
 public:
  ReplayedChecks(RunControl* outer, uint64_t stopAt, uint64_t base, uint64_t whole)
      : Outer_(outer), StopAt_(stopAt), Base_(base), Whole_(whole) {}

  uint64_t StoppedAt() const { return StoppedAt_; }
  bool OuterCancelled() const { return OuterCancelled_; }

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    ++Checks_;
    if (Outer_ != nullptr) {
      // In long double, as done times the units may pass 2^64.
      const uint64_t within =
          total == 0 ? 0
                     : static_cast<uint64_t>(std::min<long double>(
                           static_cast<long double>(done) * kPressUnits / total, kPressUnits));
      if (!Outer_->Continue(Base_ + within, Whole_)) {
        OuterCancelled_ = true;
        Cancel();
      }
    }
    if (StopAt_ != 0 && Checks_ >= StopAt_ && StoppedAt_ == 0) {
      StoppedAt_ = Checks_;
      Cancel();
    }
  }

 private:
  RunControl* Outer_;
  uint64_t StopAt_;
  uint64_t Base_;
  uint64_t Whole_;
  uint64_t Checks_ = 0;
  uint64_t StoppedAt_ = 0;
  bool OuterCancelled_ = false;
};

// Checks every command file of the record against its prints, each shared
// content once.
ReplayOutcome CheckFiles(const PressRecord& record) {
  const RecordedCommands* checked = nullptr;
  for (const RecordedPress& press : record.Presses()) {
    const RecordedCommands* commands = press.Commands.get();
    if (commands == nullptr || commands == checked || !commands->Print) continue;
    checked = commands;
    const std::shared_ptr<CommandSource> file = commands->Content.Commands();
    switch (CheckPrint(*file, *commands->Print)) {
      case PrintCheck::Same: break;
      case PrintCheck::Changed: return {ReplayEnd::FileChanged, {}};
      case PrintCheck::Unreadable:
        return {ReplayEnd::FileUnreadable, file->Failure().value_or(std::string())};
    }
  }
  return {};
}

// The command field's content for a replayed run. A text is read where the
// record keeps it, through a source of its own, rather than copied: a run
// reads a text held by a source exactly as a text held by the field
// (CommandContent::Commands gives the same source for both).
CommandContent ReplayedContent(const std::shared_ptr<const RecordedCommands>& commands) {
  if (const std::string* text = commands->Content.Text()) {
    return CommandContent::FromFile(std::make_shared<TextSource>(*text));
  }
  return commands->Content;
}

bool SameReport(const std::optional<std::string>& replayed,
                const std::shared_ptr<const std::string>& recorded) {
  if (!replayed || !recorded) return !replayed && !recorded;
  return *replayed == *recorded;
}

}  // namespace

ReplayOutcome ReplayPresses(const PressRecord& record, Form& form, DrawingSink* sink,
                            RunControl* control) {
  if (record.Lost()) return {ReplayEnd::NotRemembered, {}};
  if (ReplayOutcome files = CheckFiles(record); files.End != ReplayEnd::Done) return files;

  form.Fields = {};
  form.Algo = {};
  form.SetClientSize(record.Client());
  form.FormCreate();
  // Attached after the reset, which it is told then, once.
  form.AttachSink(sink);
  struct Detach {
    Form& Detached;
    ~Detach() { Detached.AttachSink(nullptr); }
  } detach{form};

  const uint64_t whole = record.Count() * kPressUnits;
  uint64_t made = 0;
  // The texts and content the form holds now, set again only when they change.
  const std::string* ahead = nullptr;
  const std::string* right = nullptr;
  const std::string* loop = nullptr;
  const RecordedCommands* commands = nullptr;
  for (const RecordedPress& press : record.Presses()) {
    for (uint64_t time = 0; time < press.Times; ++time, ++made) {
      if (control != nullptr && !control->Continue(made * kPressUnits, whole)) {
        return {ReplayEnd::Cancelled, {}};
      }
      if (press.What == RecordedPress::Kind::Lift) {
        try {
          form.MoveTurtleTo(press.X, press.Y);
        } catch (const std::exception&) {
          return {ReplayEnd::WentOtherwise, {}};
        }
        continue;
      }
      if (press.Ahead.get() != ahead) form.Fields.Ahead = *(ahead = press.Ahead.get());
      if (press.Right.get() != right) form.Fields.Right = *(right = press.Right.get());
      if (press.Loop.get() != loop) form.Fields.Loop = *(loop = press.Loop.get());
      if (press.Commands && press.Commands.get() != commands) {
        // The old content goes first, so that an old text never sits beside
        // a new one.
        form.Algo = {};
        form.Algo = ReplayedContent(press.Commands);
        commands = press.Commands.get();
      }
      ReplayedChecks checks(control, press.StoppedAtCheck, made * kPressUnits, whole);
      const std::optional<std::string> report = form.Press(press.Pressed, &checks);
      if (checks.OuterCancelled()) return {ReplayEnd::Cancelled, {}};
      if (!SameReport(report, press.Report) || checks.StoppedAt() != press.StoppedAtCheck) {
        return {ReplayEnd::WentOtherwise, press.Report ? *press.Report : std::string()};
      }
    }
  }
  if (control != nullptr) control->Continue(whole, whole);
  return {};
}

uint64_t ReplayedCommandsAtMost(const PressRecord& record) {
  uint64_t total = 0;
  for (const RecordedPress& press : record.Presses()) {
    uint64_t each = 1;
    if (press.What == RecordedPress::Kind::Button && press.Pressed == Button::Loop) {
      const IntegerRead count = ReadInteger(*press.Loop);
      each = count.Valid() && count.Value > 0 ? 2 * static_cast<uint64_t>(count.Value) : 0;
    } else if (press.Commands) {
      const CommandContent& content = press.Commands->Content;
      if (const std::string* text = content.Text()) {
        each = text->size();
      } else if (const LSystemExpansion* system = content.System()) {
        each = ExpansionLength(system->System, system->Rounds);
      } else {
        each = press.Commands->Print ? press.Commands->Print->Bytes : kSaturated;
      }
    }
    total = SaturatingAdd(total, SaturatingMultiply(each, press.Times));
  }
  return total;
}

std::string ReplayRefusalText(const ReplayOutcome& outcome) {
  switch (outcome.End) {
    case ReplayEnd::Done:
    case ReplayEnd::Cancelled: break;
    case ReplayEnd::NotRemembered:
      return "Нажатое после очистки не запомнилось, не хватило памяти: рисунок не повторить. "
             "Нажмите «Очистить» и нарисуйте его снова";
    case ReplayEnd::FileChanged:
      return "Файл команд изменился после того, как его выполнили: рисунок не повторить";
    case ReplayEnd::FileUnreadable:
      return "Файл команд, который выполнили, не читается: " + outcome.Detail;
    case ReplayEnd::WentOtherwise:
      return "Рисунок повторился не так, как был нарисован" +
             (outcome.Detail.empty() ? std::string() : ": тогда было «" + outcome.Detail + "»");
  }
  return {};
}

}  // namespace cherepakha

#pragma once

// The presses since the form's last reset, remembered so that the drawing
// can be made again into another sink (a vector file) exactly as it was
// drawn on the surface.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientSize.h"
#include "CommandContent.h"
#include "FormInputs.h"
#include "SourcePrint.h"

namespace cherepakha {

// The command field's content as a press of "Выполнить" ran it: a text (its
// bytes copied once, when they changed), a system as a system, a command file
// as its source, with the print of what the run read from it.
struct RecordedCommands {
  CommandContent Content;
  // Only for a file: a file is read afresh at each run, so its print is
  // what tells a later pass that it still holds what was run.
  std::optional<SourcePrint> Print;

  bool operator==(const RecordedCommands&) const = default;
};

// One press, or several equal presses in a row. Texts and contents are
// shared with the press before while they stay unchanged, so a million
// presses of "Вперед" hold one entry and one copy of each field's text.
struct RecordedPress {
  enum class Kind : uint8_t {
    Button,  // a button pressed (never "Очистить", which starts a new record)
    Lift,    // the turtle set down at a fitted start (Form::MoveTurtleTo)
  };
  Kind What = Kind::Button;
  Button Pressed{};
  // The three number fields' texts at the press; never null for a button.
  std::shared_ptr<const std::string> Ahead;
  std::shared_ptr<const std::string> Right;
  std::shared_ptr<const std::string> Loop;
  // What the command field held, for "Выполнить" only: no other button
  // reads it, and keeping it would pin a text the person has since replaced.
  std::shared_ptr<const RecordedCommands> Commands;
  // The error report the press ended with; null when it ended without one.
  std::shared_ptr<const std::string> Report;
  // The progress check (counted from 1 within the press) at which a cancel
  // stopped the press; 0 when it was not stopped.
  uint64_t StoppedAtCheck = 0;
  // Where the turtle was set down, for a lift.
  double X = 0;
  double Y = 0;
  // How many times in a row this same press was made, with the same outcome.
  uint64_t Times = 1;
};

// The presses since the last reset (start-up or "Очистить") and the client
// size that reset outlined. A press that could not be remembered for lack of
// memory loses the record until the next reset: a drawing made again from
// part of its presses would be another drawing.
class PressRecord {
 public:
  // Starts afresh after a reset that outlined `client`.
  void Reset(ClientSize client) noexcept;

  // Remembers a button's press with the fields' texts it read, the command
  // field's content for "Выполнить" (null otherwise), the print of a command
  // file run, the check that stopped it (0: none) and its report. Throws
  // std::bad_alloc when that does not fit, the record unchanged.
  void AddPress(Button button, const FieldTexts& fields, const CommandContent* commands,
                const std::optional<SourcePrint>& print, uint64_t stoppedAtCheck,
                const std::optional<std::string>& report);
  // Remembers the turtle set down at (x, y); throws as AddPress does.
  void AddLift(double x, double y);

  // Forgets every press and marks the record lost until the next reset.
  void Lose() noexcept;

  ClientSize Client() const { return Client_; }
  bool Lost() const { return Lost_; }
  const std::vector<RecordedPress>& Presses() const { return Presses_; }
  // The number of presses and lifts, counting each repeat.
  uint64_t Count() const { return Count_; }

 private:
  // `text` as a shared text: the last one kept for the same field when equal.
  static std::shared_ptr<const std::string> Shared(std::shared_ptr<const std::string>& last,
                                                   const std::string& text);
  // Appends `press`, or counts it as one more of the last when equal.
  void Append(RecordedPress press);

  ClientSize Client_;
  std::vector<RecordedPress> Presses_;
  uint64_t Count_ = 0;
  bool Lost_ = false;
  // The last texts and content remembered, kept across presses that do not
  // read them, so that an unchanged one is shared rather than copied again.
  std::shared_ptr<const std::string> LastAhead_;
  std::shared_ptr<const std::string> LastRight_;
  std::shared_ptr<const std::string> LastLoop_;
  std::shared_ptr<const RecordedCommands> LastCommands_;
  std::shared_ptr<const std::string> LastReport_;
};

}  // namespace cherepakha

/*
 * Checks that the presses a form remembers can be replayed into a fresh form with the same result.
 * Actions are played into a form built with Remembering::Presses, its record goes to
 * ReplayPresses, and the two forms are compared by turtle state, pixels and the moves told to a
 * sink. The record starts anew at a reset, so comparisons after a Clear begin there. Further tests
 * cover cancelled presses, memory shared between entries, command files that changed since their
 * run, records that were lost or do not match, progress reports and the bound on replayed
 * commands.
 */
#include "PressReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/RunChecks.h"

namespace cherepakha {
namespace {

// A command file as a run sees it: read afresh from its start at each pass,
// so that what it holds can change between passes, or fail to read.
class DiskFile final : public CommandSource {
 public:
  explicit DiskFile(std::string bytes) : Bytes(std::move(bytes)) {}

  // Open to the tests, which keep a pointer to the file and rewrite it between the run and the
  // replay.
  std::string Bytes;
  // Makes reads fail from the next call on, even when Bytes is unchanged.
  bool Broken = false;

  // Takes the size as it is now, so a file that grew or shrank since the last pass gives another
  // length.
  uint64_t Restart() override {
    At_ = 0;
    return Bytes.size();
  }
  std::size_t Next(std::span<char> buffer) override {
    // Looks the same as the end of the file; a caller has to ask Failure to tell the two apart.
    if (Broken) return 0;
    // Bytes may change only between passes. The subtraction is unsigned, so a text cut below At_
    // in the middle of a pass would give a huge remainder.
    const std::size_t got = std::min(buffer.size(), Bytes.size() - At_);
    std::memcpy(buffer.data(), Bytes.data() + At_, got);
    At_ += got;
    return got;
  }
  std::optional<std::string> Failure() const override {
    if (Broken) return "cannot read 'disk.txt': Input/output error";
    return std::nullopt;
  }

 private:
  std::size_t At_ = 0;
};

// Cancels at its `at`-th progress check, as a person pressing cancel while
// a long press works.
class CancelAtCheck final : public RunControl {
 public:
  explicit CancelAtCheck(uint64_t at) : At_(at) {}

 protected:
  void OnProgress(uint64_t, uint64_t) override {
    // Counts from 1, so an `at` of 0 is never met and the press runs to its end; Act relies on
    // this for presses that are not cancelled.
    if (++Checks_ == At_) Cancel();
  }

 private:
  uint64_t At_;
  uint64_t Checks_ = 0;
};

// What a sink was told, each call as one line with its numbers' bits in
// hexadecimal, so that -0 and 0 differ and a failure prints the moves.
class MoveLog final : public DrawingSink {
 public:
  // In the order of the calls, so two equal logs mean the same moves in the same sequence.
  std::vector<std::string> Told;

  void Reset(ClientSize client) noexcept override {
    Told.push_back("reset " + std::to_string(client.Width) + "x" + std::to_string(client.Height));
  }
  void JumpTo(double x, double y) noexcept override { Told.push_back("jump " + Bits(x, y)); }
  void LineTo(double x, double y, double heading) noexcept override {
    // Bits takes a pair, so the heading is given twice and fills both places.
    Told.push_back("line " + Bits(x, y) + " " + Bits(heading, heading));
  }

  // What it was told from the last reset on.
  std::vector<std::string> SinceLastReset() const {
    // Walks back from the end to the nearest reset and keeps that line. The end itself cannot be
    // read, so the first step is taken without looking; with no reset in the log, the walk stops
    // at the beginning and the whole log is returned.
    auto reset = Told.end();
    while (reset != Told.begin() && (reset == Told.end() || reset->rfind("reset", 0) != 0)) {
      --reset;
    }
    return {reset, Told.end()};
  }

 private:
  static std::string Bits(double a, double b) {
    // Two numbers of 16 digits, a space and the closing zero take 34 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%016llx %016llx",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(a)),
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(b)));
    return text;
  }
};

// Sixteen rounds give 2^18 - 2 = 262142 commands, long enough for a run to be cancelled partway.
const LSystemExpansion kDragon{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 16};

// One thing done to the form that remembers.
struct Action {
  // Decides which fields count: Type reads Fields, Text and File read Bytes, System reads
  // Expansion, Press reads Pressed and CancelAt, Lift and Resize read X and Y. The helpers below
  // fill the struct by position, so a field moved or inserted here changes what they set.
  enum class Kind { Type, Text, System, File, Press, Lift, Resize } What;
  FieldTexts Fields{};
  std::string Bytes{};
  LSystemExpansion Expansion{};
  Button Pressed = Button::Forward;
  uint64_t CancelAt = 0;  // for a press: the check a cancel stops it at
  double X = 0;
  double Y = 0;
};

Action Type(const char* ahead, const char* right, const char* loop) {
  return {Action::Kind::Type, {ahead, right, loop}};
}
Action Text(std::string bytes) {
  return {Action::Kind::Text, {}, std::move(bytes)};
}
Action System(LSystemExpansion expansion) {
  return {Action::Kind::System, {}, {}, std::move(expansion)};
}
Action File(std::string bytes) {
  return {Action::Kind::File, {}, std::move(bytes)};
}
Action Press(Button button) {
  return {Action::Kind::Press, {}, {}, {}, button};
}
Action PressCancelled(Button button, uint64_t atCheck) {
  return {Action::Kind::Press, {}, {}, {}, button, atCheck};
}
Action Lift(double x, double y) {
  return {Action::Kind::Lift, {}, {}, {}, Button::Forward, 0, x, y};
}
Action Resize(int64_t width, int64_t height) {
  // Width and height travel in X and Y and are cast back in Act; a double holds whole numbers
  // exactly up to 2^53.
  return {Action::Kind::Resize,       {}, {}, {}, Button::Forward, 0, static_cast<double>(width),
          static_cast<double>(height)};
}

// Whether two forms show the same since a reset that outlined `client`: as
// SameTurtle, but for the pixels outside the client, which a reset leaves
// as they were before it and a fresh form has white.
bool SameSinceReset(const Form& a, const Form& b, ClientSize client) {
  const Turtle& s = a.Engine();
  const Turtle& t = b.Engine();
  // Compares bytes, because == would take -0 for 0 and would call a NaN different from itself.
  const auto sameBits = [](double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; };
  // Checked before the pixels, since a wrong state or panel already settles the answer. Of the
  // saved states only their number is compared.
  if (!sameBits(s.State().X, t.State().X) || !sameBits(s.State().Y, t.State().Y) ||
      !sameBits(s.State().D, t.State().D) || s.State().PenDown != t.State().PenDown ||
      s.SavedCount() != t.SavedCount() || s.Status().Panels() != t.Status().Panels() ||
      s.Canvas().CurrentPoint() != t.Canvas().CurrentPoint()) {
    return false;
  }
  // Counts on past the first difference, so a failure tells how much of the drawing is wrong.
  int differing = 0;
  // A client may be larger than the surface, and pixels exist only up to kSurfaceSize.
  for (int y = 0; y < std::min<int64_t>(client.Height, kSurfaceSize); ++y) {
    for (int x = 0; x < std::min<int64_t>(client.Width, kSurfaceSize); ++x) {
      differing += s.Canvas().At(x, y) != t.Canvas().At(x, y);
    }
  }
  EXPECT_EQ(differing, 0) << "pixels inside the client";
  return differing == 0;
}

// Does `actions` to `form` as the window would, a control on every press;
// returns the reports of the presses.
std::vector<std::optional<std::string>> Act(Form& form, const std::vector<Action>& actions) {
  std::vector<std::optional<std::string>> reports;
  for (const Action& action : actions) {
    switch (action.What) {
      case Action::Kind::Type: form.Fields = action.Fields; break;
      case Action::Kind::Text: form.Algo = CommandContent::FromText(action.Bytes); break;
      case Action::Kind::System: form.Algo = CommandContent::FromSystem(action.Expansion); break;
      case Action::Kind::File:
        // The pointer to the file is not kept here, so the file stays as it was when the form runs
        // it again.
        form.Algo = CommandContent::FromFile(std::make_shared<DiskFile>(action.Bytes));
        break;
      case Action::Kind::Press: {
        // A new control for each press, so checks are counted from the start of that press and not
        // over the whole list.
        CancelAtCheck control(action.CancelAt);
        reports.push_back(form.Press(action.Pressed, &control));
        if (action.CancelAt != 0) {
          // Makes sure the press was long enough to reach the check; otherwise the case would
          // quietly test a press that was not cancelled.
          EXPECT_TRUE(control.Cancelled());
        }
        break;
      }
      case Action::Kind::Lift: form.MoveTurtleTo(action.X, action.Y); break;
      case Action::Kind::Resize:
        form.SetClientSize({static_cast<int64_t>(action.X), static_cast<int64_t>(action.Y)});
        break;
    }
  }
  return reports;
}

TEST(PressReplayTest, ReplayEndsWhereTheRememberingFormEnded) {
  // One bracket too many for the saved states: the run stops before its F and leaves the stack
  // full for the next run.
  const std::string stackFull(1001, '[');
  const struct {
    const char* Name;
    std::vector<Action> Actions;
    // Refused presses count, typed texts and resizes do not. In the resized case the Clear drops
    // the first loop, which leaves the second one and a count of 1.
    uint64_t Remembered;  // presses and lifts since the last reset
  } cases[] = {
      {"a square, a star and single steps",
       {Type("50", "90", "4"), Press(Button::Loop), Type("10", "144", "5"), Press(Button::Loop),
        Press(Button::Forward), Press(Button::Right), Press(Button::Forward)},
       5},
      {"refusals of empty and bad fields, a silent run",
       {Press(Button::Forward), Press(Button::Right), Press(Button::Loop), Text("F"),
        Press(Button::Run), Type("x", "1e", "4.5"), Press(Button::Forward), Press(Button::Loop),
        Type("30", "45", "3"), Press(Button::Loop)},
       7},
      // Nine steps of 10^18 pixels stay in the 64-bit range, the tenth
      // leaves it; the lift brings the turtle back for the rest.
      {"a position out of range midway through a loop, then on",
       {Type("1e18", "0", "100"), Press(Button::Loop), Lift(0, 0), Type("5", "30", "2"),
        Press(Button::Right), Press(Button::Forward)},
       4},
      {"an overflow at a loop's first step, then a turn and a refused step",
       {Type("1e308", "0", "10"), Press(Button::Loop), Type("5", "30", "2"), Press(Button::Right),
        Press(Button::Forward), Type("50", "10", "3"), Lift(20, 20), Press(Button::Loop)},
       5},
      {"brackets, a full stack midway and a run after it",
       {Type("20", "60", ""), Text("F[+F[-F]F]F-F"), Press(Button::Run), Text(stackFull + "F"),
        Press(Button::Run), Text("FF+F"), Press(Button::Run)},
       3},
      {"a system run, then the step changed and run again",
       {Type("0.5", "90", ""), System({kDragon.System, 10}), Press(Button::Run),
        Type("2", "90", ""), Press(Button::Run)},
       2},
      {"a loop cancelled at its third check, then a step",
       {Type("0.01", "0.5", "100000"), PressCancelled(Button::Loop, 3), Type("40", "0", ""),
        Press(Button::Forward)},
       2},
      {"a system's run cancelled at its fifth check",
       {Type("1", "90", ""), System(kDragon), PressCancelled(Button::Run, 5), Press(Button::Right)},
       2},
      {"cleared midway with the window resized: the later client counts",
       {Type("30", "90", "4"), Press(Button::Loop), Resize(300, 200), Press(Button::Clear),
        Type("10", "15", "24"), Press(Button::Loop)},
       1},
      {"the turtle lifted to a fitted start, then a run",
       {Lift(-120.5, 77.25), Type("3", "90", ""), Text("F+F+F[-F]F"), Press(Button::Run),
        Lift(0, -0.0), Press(Button::Run)},
       4},
      {"a command file run twice",
       {Type("15", "72", ""), File("F+F+F+F+F"), Press(Button::Run), Press(Button::Run)},
       2},
      {"equal presses in a row",
       {Type("1", "3", ""), Press(Button::Forward), Press(Button::Forward), Press(Button::Right),
        Press(Button::Right), Press(Button::Forward)},
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form remembering(kDesignedClient, Remembering::Presses);
    MoveLog drawn;
    remembering.AttachSink(&drawn);
    Act(remembering, c.Actions);
    remembering.AttachSink(nullptr);
    // The record belongs to the form, which has to stay alive while the reference is used.
    const PressRecord& record = *remembering.Record();
    EXPECT_EQ(record.Count(), c.Remembered);

    Form replayed(kDesignedClient);
    MoveLog redrawn;
    const ReplayOutcome outcome = ReplayPresses(record, replayed, &redrawn);
    EXPECT_EQ(outcome.End, ReplayEnd::Done) << outcome.Detail;
    // Moves made before a Clear are gone from the record and cannot be told again, so the first
    // log is cut at its last reset.
    EXPECT_EQ(redrawn.Told, drawn.SinceLastReset());
    // More than the reset line alone, so two logs without a single move do not pass as equal.
    EXPECT_GT(redrawn.Told.size(), 1u);
    // The replayed form was built with the designed size; in the resized case it has to end with
    // 300 by 200, taken from the record.
    EXPECT_EQ(replayed.Client(), record.Client());
    // In the resized case the first square reaches from row 200 to 230, below a client of height
    // 200. The Clear leaves those pixels in the remembering form, while the replayed form never
    // had them.
    EXPECT_TRUE(SameSinceReset(replayed, remembering, record.Client()));
    EXPECT_EQ(replayed.Panels(), remembering.Panels());
  }
}

TEST(PressReplayTest, CancelledPressIsRememberedWhereItStopped) {
  const struct {
    const char* Name;
    std::vector<Action> Actions;
  } cases[] = {
      {"loop", {Type("0.01", "0.5", "100000"), PressCancelled(Button::Loop, 3)}},
      {"system run", {Type("1", "90", ""), System(kDragon), PressCancelled(Button::Run, 5)}},
      {"file run",
       {Type("1", "90", ""), File(std::string(300000, 'F')), PressCancelled(Button::Run, 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form remembering(kDesignedClient, Remembering::Presses);
    Act(remembering, c.Actions);
    ASSERT_EQ(remembering.Record()->Presses().size(), 1u);
    // The record counts checks as the control does, from 1 within the press. In each case the
    // cancelled press is the last action, so back() finds the number it was given.
    EXPECT_EQ(remembering.Record()->Presses()[0].StoppedAtCheck, c.Actions.back().CancelAt);

    // The same presses left to run to their end draw something else, so a
    // replay that forgot the stop would be seen.
    Form whole(kDesignedClient);
    std::vector<Action> uncancelled = c.Actions;
    uncancelled.back().CancelAt = 0;
    Act(whole, uncancelled);
    EXPECT_FALSE(SameTurtle(whole.Engine(), remembering.Engine()));

    Form replayed(kDesignedClient);
    MoveLog redrawn;
    EXPECT_EQ(ReplayPresses(*remembering.Record(), replayed, &redrawn).End, ReplayEnd::Done);
    // No Clear has happened here, so the whole surface can be compared and not just the client.
    EXPECT_TRUE(SameTurtle(replayed.Engine(), remembering.Engine()));
    // The remembering form had no sink, so its presses are done once more with one attached, to
    // get the moves the replay should tell.
    Form again(kDesignedClient);
    MoveLog drawnAgain;
    again.AttachSink(&drawnAgain);
    std::vector<Action> cancelled = c.Actions;
    Act(again, cancelled);
    EXPECT_EQ(redrawn.Told, drawnAgain.Told);
  }
}

TEST(PressReplayTest, AMillionEqualPressesHoldOneEntryAndOneCopyOfEachText) {
  Form remembering(kDesignedClient, Remembering::Presses);
  // Long texts make copies costly: a million copies of these 4096 bytes alone would take about 4
  // GB.
  remembering.Fields = {"0.001", "90", std::string(4096, '7')};
  remembering.Algo = CommandContent::FromText(std::string(1 << 20, 'F'));
  constexpr uint64_t kPresses = 1000000;
  for (uint64_t i = 0; i < kPresses; ++i) remembering.Press(Button::Forward);
  const PressRecord& record = *remembering.Record();
  ASSERT_EQ(record.Presses().size(), 1u);
  const RecordedPress& press = record.Presses()[0];
  EXPECT_EQ(press.Times, kPresses);
  EXPECT_EQ(record.Count(), kPresses);
  EXPECT_EQ(press.Loop.use_count(), 2) << "the entry's and the record's last text";
  EXPECT_EQ(press.Commands, nullptr) << "no copy of a command text that Вперед never reads";

  Form replayed(kDesignedClient);
  // The replay has to repeat the step a million times. 0.001 has no exact double, so one jump of
  // 1000 could end on other bits than the sum of the small steps.
  ASSERT_EQ(ReplayPresses(record, replayed).End, ReplayEnd::Done);
  EXPECT_TRUE(SameTurtle(replayed.Engine(), remembering.Engine()));
  // The panel shows the rounded sum of the steps, 1000000 times 0.001.
  EXPECT_EQ(replayed.Panels()[0], "X=1000");
}

TEST(PressReplayTest, UnchangedTextsAndContentsAreSharedChangedOnesCopiedOnce) {
  Form form(kDesignedClient, Remembering::Presses);
  form.Fields = {"5", "90", "3"};
  form.Algo = CommandContent::FromText("F+F");
  form.Press(Button::Run);
  form.Press(Button::Right);
  form.Press(Button::Run);
  form.Fields.Ahead = "6";
  form.Press(Button::Run);
  form.Algo = CommandContent::FromSystem(kDragon);
  form.Fields = {"1", "90", "3"};
  form.Press(Button::Loop);
  form.Press(Button::Run);
  // The entries are, in order: Run, Right, Run, Run with the new step, Loop, and Run of the
  // system. The three runs of the text stay apart because a Right or a changed step lies between
  // them.
  const std::vector<RecordedPress>& presses = form.Record()->Presses();
  ASSERT_EQ(presses.size(), 6u);
  // These are pointers, so equality means one shared copy, where equal texts in two copies would
  // fail.
  EXPECT_EQ(presses[0].Commands, presses[2].Commands) << "the same text over a Вправо";
  EXPECT_EQ(presses[2].Commands, presses[3].Commands) << "the text unchanged, the step changed";
  EXPECT_NE(presses[2].Ahead, presses[3].Ahead);
  EXPECT_EQ(presses[2].Right, presses[3].Right);
  // Right and Loop do not read the command field, so their entries hold no commands.
  EXPECT_EQ(presses[1].Commands, nullptr);
  EXPECT_EQ(presses[4].Commands, nullptr);
  // The checks that follow dereference these pointers, hence the assertions that end the test on
  // null.
  ASSERT_NE(presses[5].Commands, nullptr);
  ASSERT_NE(presses[5].Commands->Content.System(), nullptr) << "a system stays a system";
  EXPECT_EQ(*presses[5].Commands->Content.System(), kDragon);
  EXPECT_EQ(presses[5].Loop, presses[4].Loop);
}

TEST(PressReplayTest, FileChangedOrUnreadableSinceItRanIsRefusedBeforeAnythingIsDrawn) {
  const struct {
    const char* Name;
    std::string Ran;      // what the file held when it ran
    const char* AmidRun;  // the step, "1e308" to stop the run with an error
    // The first piece is 65536 bytes. In the last row the 70000 leading F cover it, so the changed
    // tail lies wholly beyond what was read; in the row before, the change begins at the second
    // byte.
    std::string Now;      // what it holds at the replay
    bool Broken;          // whether it now fails to read
    ReplayEnd Expected;
  } cases[] = {
      {"unchanged", "F+F-F", "10", "F+F-F", false, ReplayEnd::Done},
      {"a byte changed", "F+F-F", "10", "F-F-F", false, ReplayEnd::FileChanged},
      {"a byte added", "F+F-F", "10", "F+F-FF", false, ReplayEnd::FileChanged},
      {"a byte cut", "F+F-F", "10", "F+F-", false, ReplayEnd::FileChanged},
      {"unreadable", "F+F-F", "10", "F+F-F", true, ReplayEnd::FileUnreadable},
      // The run stopped with an overflow at its first step, having read its
      // first piece of 64 KiB: a change within that piece is seen, and one
      // beyond it was never read and draws nothing else.
      {"changed within what an error stopped", std::string(100000, 'F'), "1e308",
       "F" + std::string(99999, '+'), false, ReplayEnd::FileChanged},
      {"changed beyond what an error stopped", std::string(100000, 'F'), "1e308",
       std::string(70000, 'F') + std::string(30000, '+'), false, ReplayEnd::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Kept here as well as in the form, so that the test can alter the file after it was run.
    auto file = std::make_shared<DiskFile>(c.Ran);
    Form remembering(kDesignedClient, Remembering::Presses);
    remembering.Fields = {c.AmidRun, "90", ""};
    remembering.Algo = CommandContent::FromFile(file);
    remembering.Press(Button::Run);
    file->Bytes = c.Now;
    file->Broken = c.Broken;

    Form replayed(kDesignedClient);
    // Gives the form a line of its own before the replay. A replay that reset the form first and
    // checked the file afterwards would wipe it and differ from the untouched form.
    replayed.Fields = {"50", "", ""};
    replayed.Press(Button::Forward);
    Form untouched(kDesignedClient);
    untouched.Fields = {"50", "", ""};
    untouched.Press(Button::Forward);
    MoveLog redrawn;
    const ReplayOutcome outcome = ReplayPresses(*remembering.Record(), replayed, &redrawn);
    EXPECT_EQ(outcome.End, c.Expected);
    // The two sides must agree: an empty log with a refusal, a filled one with a completed replay.
    EXPECT_EQ(redrawn.Told.empty(), c.Expected != ReplayEnd::Done) << "told nothing if refused";
    if (c.Expected == ReplayEnd::Done) {
      EXPECT_TRUE(SameTurtle(replayed.Engine(), remembering.Engine()));
      // What follows expects the earlier line to be intact, and a completed replay has drawn over
      // a reset form.
      continue;
    }
    EXPECT_TRUE(SameTurtle(replayed.Engine(), untouched.Engine())) << "nothing drawn";
    EXPECT_FALSE(ReplayRefusalText(outcome).empty());
  }
}

TEST(PressReplayTest, LostRecordIsRefusedUntilTheNextReset) {
  Form remembering(kDesignedClient, Remembering::Presses);
  remembering.Fields = {"10", "90", "4"};
  remembering.Press(Button::Loop);
  // A copy, so that Lose and the later changes do not touch the record kept by the form.
  PressRecord lost = *remembering.Record();
  lost.Lose();
  // The loop pressed above was in the copy, so an empty list shows that Lose dropped it.
  EXPECT_TRUE(lost.Presses().empty()) << "the memory goes back";
  Form replayed(kDesignedClient);
  Form untouched(kDesignedClient);
  MoveLog redrawn;
  const ReplayOutcome outcome = ReplayPresses(lost, replayed, &redrawn);
  EXPECT_EQ(outcome.End, ReplayEnd::NotRemembered);
  EXPECT_TRUE(redrawn.Told.empty());
  EXPECT_FALSE(ReplayRefusalText(outcome).empty());
  EXPECT_TRUE(SameTurtle(replayed.Engine(), untouched.Engine()));

  lost.AddLift(5, 5);
  EXPECT_EQ(lost.Count(), 0u) << "nothing is added to a lost record";
  // A reset starts the drawing afresh, so the presses that were lost no longer matter and
  // remembering can begin again.
  lost.Reset(kDesignedClient);
  EXPECT_FALSE(lost.Lost());
}

TEST(PressReplayTest, PressEndingOtherwiseThanRememberedStopsTheReplay) {
  const struct {
    const char* Name;
    std::optional<std::string> Report;
    uint64_t StoppedAtCheck;
  } cases[] = {
      // As when memory ran out at first and not again.
      {"a report that does not come", "Out of memory.", 0},
      {"a stop at a check the press never makes", std::nullopt, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built by hand, because its first entry claims an ending that this short loop does not have
    // when it is pressed again.
    PressRecord record;
    record.Reset(kDesignedClient);
    record.AddPress(Button::Loop, {"10", "90", "4"}, nullptr, std::nullopt, c.StoppedAtCheck,
                    c.Report);
    record.AddPress(Button::Forward, {"10", "90", "4"}, nullptr, std::nullopt, 0, std::nullopt);
    Form replayed(kDesignedClient);
    const ReplayOutcome outcome = ReplayPresses(record, replayed);
    EXPECT_EQ(outcome.End, ReplayEnd::WentOtherwise);
    // The detail is the report that was remembered, or empty when the entry had none.
    EXPECT_EQ(outcome.Detail, c.Report.value_or(""));
    // Without a report the search is for an empty string, which is found at once, so this line
    // tells something only in the first case.
    EXPECT_NE(ReplayRefusalText(outcome).find(c.Report.value_or("")), std::string::npos);
    EXPECT_EQ(replayed.Panels()[2], "D=-360") << "stopped after the loop, before Вперед";
  }
}

// Notes every progress report and cancels at the `cancelAt`-th (0: never).
class ProgressLog final : public RunControl {
 public:
  explicit ProgressLog(uint64_t cancelAt = 0) : CancelAt_(cancelAt) {}
  std::vector<std::pair<uint64_t, uint64_t>> Reports;

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    // Stored before the comparison, so the report that cancels is itself in the list and counting
    // starts at 1.
    Reports.emplace_back(done, total);
    if (Reports.size() == CancelAt_) Cancel();
  }

 private:
  uint64_t CancelAt_;
};

TEST(PressReplayTest, ReplayReportsProgressThroughEveryPressAndStopsWhenCancelled) {
  Form remembering(kDesignedClient, Remembering::Presses);
  Act(remembering,
      {Type("1", "90", "3"), Press(Button::Forward), Press(Button::Loop), System(kDragon),
       Press(Button::Run), Type("0.5", "90", ""), Press(Button::Run)});
  const PressRecord& record = *remembering.Record();

  ProgressLog log;
  Form replayed(kDesignedClient);
  ASSERT_EQ(ReplayPresses(record, replayed, nullptr, &log).End, ReplayEnd::Done);
  // Four entries could give a handful of reports by themselves; more than 20 means that progress
  // also moves while a press is working.
  ASSERT_GT(log.Reports.size(), 20u) << "the dragon's runs report within their shares";
  // The total has to cover the whole replay. The loop below checks that it stays the same from
  // press to press and that the amount done never falls back, so a progress bar would not jump.
  const uint64_t whole = log.Reports.back().second;
  EXPECT_GT(whole, 0u);
  EXPECT_EQ(log.Reports.back().first, whole);
  for (std::size_t i = 1; i < log.Reports.size(); ++i) {
    EXPECT_LE(log.Reports[i - 1].first, log.Reports[i].first) << "report " << i;
    EXPECT_EQ(log.Reports[i].second, whole) << "report " << i;
  }

  // Cancelled within the first run: the replay stops there, drawing part.
  ProgressLog cancelling(10);
  Form cut(kDesignedClient);
  EXPECT_EQ(ReplayPresses(record, cut, nullptr, &cancelling).End, ReplayEnd::Cancelled);
  // The tenth report asks for the stop, and no report may follow it.
  EXPECT_EQ(cancelling.Reports.size(), 10u);
  EXPECT_FALSE(SameTurtle(cut.Engine(), remembering.Engine()));
}

TEST(PressReplayTest, CommandsAtMostCountWhatEachPressCanRun) {
  const struct {
    const char* Name;
    std::vector<Action> Actions;
    // An upper bound counted from the commands: the dragon after two rounds is 14 bytes, and its X
    // and Y count although they draw nothing. In the last row the length 2^102 - 2 stops at the
    // largest 64-bit value, and the Forward after it must not add one and wrap to 0.
    uint64_t Expected;
  } cases[] = {
      {"nothing pressed", {}, 0},
      {"single steps and turns, repeated",
       {Type("1", "2", ""), Press(Button::Forward), Press(Button::Forward), Press(Button::Right)},
       3},
      {"a loop counts each repetition as a step and a turn",
       {Type("1", "2", "50"), Press(Button::Loop)},
       100},
      {"a loop of no or a bad count",
       {Type("1", "2", "-5"), Press(Button::Loop), Type("1", "2", "x"), Press(Button::Loop)},
       0},
      {"a text", {Type("1", "2", ""), Text("F+F-F"), Press(Button::Run), Press(Button::Run)}, 10},
      {"a system, by its expansion's length",
       {Type("1", "90", ""), System({kDragon.System, 2}), Press(Button::Run)},
       14},
      {"a file, by what was read of it",
       {Type("1", "90", ""), File("FFF+"), Press(Button::Run)},
       4},
      {"a lift", {Lift(3, 4)}, 1},
      // The step field makes the run do nothing, but the count does not
      // read the fields.
      {"a system past 2^64 saturates",
       {Type("x", "90", ""), System({kDragon.System, 100}), Press(Button::Run),
        Press(Button::Forward)},
       UINT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form form(kDesignedClient, Remembering::Presses);
    Act(form, c.Actions);
    EXPECT_EQ(ReplayedCommandsAtMost(*form.Record()), c.Expected);
  }
}

}  // namespace
}  // namespace cherepakha

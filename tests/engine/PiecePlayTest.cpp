#include "PiecePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ByteRun.h"
#include "CommandRun.h"
#include "CompiledPiece.h"
#include "DrawingSink.h"
#include "LSystemRun.h"
#include "LSystemWalk.h"
#include "PieceRun.h"
#include "SourceRun.h"
#include "TextSource.h"

namespace cherepakha {
namespace {

constexpr PieceEvent Event(PieceEventKind kind, int32_t turns, bool turned = false) {
  return turns * 8 + (turned ? kPieceEventTurned : 0) + static_cast<PieceEvent>(kind);
}

constexpr auto kF = PieceEventKind::Forward;
constexpr auto kSave = PieceEventKind::Save;
constexpr auto kRestore = PieceEventKind::Restore;
constexpr auto kOuter = PieceEventKind::OuterRestore;

// ---------------------------------------------------------------------------
// What a piece compiles into.

struct CompileCase {
  const char* Commands;
  std::vector<PieceEvent> Events;
  std::vector<PieceSection> Sections;
  PieceEnd End;
  int32_t MostSavedAbove;
  int32_t OuterRestores;
};

TEST(CompiledPieceTest, FoldsTurnsAndSkippedBytesIntoHeadingsAndMarks) {
  const CompileCase cases[] = {
      // Right turns count up, left ones down; other bytes vanish.
      {"F+xF--F", {Event(kF, 0), Event(kF, 1), Event(kF, -1)}, {{0, 0, -1, 1, 7}},
       {-1, false, true, Activity::None}, 0, 0},
      // A restore inside the piece brings back the count saved with it, and
      // a mark says whether a turn came since the event before.
      {"[+F+]+F",
       {Event(kSave, 0), Event(kF, 1), Event(kRestore, 2, true), Event(kF, 1)},
       {{0, 0, 0, 2, 7}}, {1, false, true, Activity::None}, 1, 0},
      // A restore below the start opens a section counted from what it
      // brings back; the turn before it is noted.
      {"F-]F+F", {Event(kF, 0), Event(kOuter, -1, true), Event(kF, 0), Event(kF, 1)},
       {{0, 0, -1, 0, 3}, {2, 3, 0, 1, 3}}, {1, false, true, Activity::None}, 0, 1},
      // Saves left open count towards the stack the piece needs; the last
      // command sets the activity, and a turn after the last event is kept.
      {"[[]+", {Event(kSave, 0), Event(kSave, 0), Event(kRestore, 0)}, {{0, 0, 0, 1, 4}},
       {1, true, true, Activity::None}, 2, 0},
      {"F[x", {Event(kF, 0), Event(kSave, 0)}, {{0, 0, 0, 0, 3}}, {0, false, true, Activity::Saving},
       1, 0},
      // No command at all leaves the activity alone.
      {"xyz", {}, {{0, 0, 0, 0, 3}}, {0, false, false, Activity::None}, 0, 0},
  };
  CompiledPiece piece;
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.Commands);
    piece.Compile(c.Commands);
    EXPECT_EQ(std::vector<PieceEvent>(piece.Events().begin(), piece.Events().end()), c.Events);
    ASSERT_EQ(piece.Sections().size(), c.Sections.size());
    for (std::size_t i = 0; i < c.Sections.size(); ++i) {
      EXPECT_EQ(piece.Sections()[i].FirstEvent, c.Sections[i].FirstEvent) << i;
      EXPECT_EQ(piece.Sections()[i].FirstByte, c.Sections[i].FirstByte) << i;
      EXPECT_EQ(piece.Sections()[i].LeastTurns, c.Sections[i].LeastTurns) << i;
      EXPECT_EQ(piece.Sections()[i].MostTurns, c.Sections[i].MostTurns) << i;
      EXPECT_EQ(piece.Sections()[i].TurnBytes, c.Sections[i].TurnBytes) << i;
    }
    EXPECT_EQ(piece.End().Turns, c.End.Turns);
    EXPECT_EQ(piece.End().TurnedAfter, c.End.TurnedAfter);
    EXPECT_EQ(piece.End().HasCommand, c.End.HasCommand);
    EXPECT_EQ(piece.End().LastActivity, c.End.LastActivity);
    EXPECT_EQ(piece.MostSavedAbove(), c.MostSavedAbove);
    EXPECT_EQ(piece.OuterRestores(), c.OuterRestores);
  }
}

TEST(SectionExactTest, AcceptsOnlyHeadingsThatEveryTurnReachesExactly) {
  struct Case {
    double Base;
    double Angle;
    uint32_t Turns;
    bool Exact;
  };
  const Case cases[] = {
      {0, 90, 4096, true},
      {0, 0.1, 1, true},              // a few tenths stay within 0.1's grain
      {0, 0.1, 4096, false},          // a stretch of them does not
      {0, 0, 0, false},               // a zero angle flips a zero heading's sign
      {-0.0, 90, 1, false},           // -0 comes back as +0
      {0.5, 90, 1, true},             // the grain is the base's, 2^-1
      {0x1p51, 1, 1, true},           // within half of 2^53 grains
      {0x1p52, 1, 1, false},          // the half's margin
      {0x1p53, 1, 1, false},          // 2^53 + 1 is not a double
      {0, 0x1p-23, 1 << 20, true},
      {0x1p60, 0x1p-23, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SectionExact(c.Base, c.Angle, c.Turns), c.Exact)
        << c.Base << " " << c.Angle << " " << c.Turns;
  }
}

// ---------------------------------------------------------------------------
// The compiled play against the byte run.

// Resets both turtles and runs `prefix` by bytes on each, so that they start
// alike with saved states and a heading of their own; false if they end
// differently.
bool StartAlike(Turtle& played, Turtle& reference, std::string_view prefix, double step, double angle) {
  played.Reset(kDesignedClient);
  reference.Reset(kDesignedClient);
  return Ending([&] { return RunByteByByte(played, prefix, step, angle); }) ==
         Ending([&] { return RunByteByByte(reference, prefix, step, angle); });
}

// Runs `prefix` by bytes on two fresh turtles, so that they start alike with
// saved states and a heading of their own, then `commands` compiled and
// played on one and byte by byte on the other, and says what differs.
// With `sinks`, both turtles have a sink attached, and what they are told
// is compared too.
std::string CompareRuns(std::string_view prefix, std::string_view commands, double step,
                        double angle, uint64_t cancelAt = UINT64_MAX, bool sinks = false) {
  auto played = std::make_unique<Turtle>();
  auto reference = std::make_unique<Turtle>();
  MoveLog playedLog;
  MoveLog referenceLog;
  if (sinks) {
    played->AttachSink(&playedLog);
    reference->AttachSink(&referenceLog);
  }
  if (!StartAlike(*played, *reference, prefix, step, angle)) return "the prefixes differ";

  CancelAfter playedControl(cancelAt);
  CancelAfter referenceControl(cancelAt);
  const bool watched = cancelAt != UINT64_MAX;
  const std::string playedEnd = Ending([&] {
    return RunCompiled(*played, commands, step, angle, watched ? &playedControl : nullptr);
  });
  const std::string referenceEnd = Ending([&] {
    return RunByteByByte(*reference, commands, step, angle, watched ? &referenceControl : nullptr);
  });
  if (playedEnd != referenceEnd) return "ended '" + playedEnd + "', expected '" + referenceEnd + "'";
  if (watched && (playedControl.Done() != referenceControl.Done() ||
                  playedControl.Total() != referenceControl.Total())) {
    return "progress " + std::to_string(playedControl.Done()) + " expected " +
           std::to_string(referenceControl.Done());
  }
  if (playedLog.Told != referenceLog.Told) {
    return "the sinks were told " + std::to_string(playedLog.Told.size() / 4) + " moves, expected " +
           std::to_string(referenceLog.Told.size() / 4);
  }
  return TurtleDifference(*played, *reference);
}

struct RunCase {
  const char* Prefix;
  std::string Commands;
  double Step;
  double Angle;
};

TEST(PiecePlayTest, HandPickedStringsPlayAsTheyRun) {
  const RunCase cases[] = {
      {"", "F+F+F+F", 10, 90},
      {"", "F[+F]F-F[[-F]F]", 7.5, 25},
      {"", "[F+F]", 10, 90},              // ends in a restore: its text, older values
      {"", "F+", 10, 90},                 // ends in a turn: the panels show it
      {"", "F+[", 10, 90},
      {"[[F+", "F]]F]F", 3, 30},          // restores below the start bring back older headings
      {"F]", "]]]]F", 3, 30},             // restores with nothing saved
      {"", std::string(999, '[') + "F[F[F", 1, 90},  // the stack fills inside the piece
      {"", "F+F-F", 0.1, 0.1},            // turns not exact
      {"", "F+F-F", 1, 0},                // no turn at all
      {"", "F+F+F", 1e300, 90},           // overflows part-way
      {"", "FFFF", 3e18, 0},              // leaves the 64-bit pixels part-way
      {"", "F+F+F-F", 0x1p-13, 0x1p-23},  // a new heading at every move
      {"+", std::string(5000, '+') + "F", 1, 0x1p50},  // headings beyond what a double keeps exactly
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.Prefix + std::string(" | ") + c.Commands.substr(0, 40));
    EXPECT_EQ(CompareRuns(c.Prefix, c.Commands, c.Step, c.Angle), "");
    EXPECT_EQ(CompareRuns(c.Prefix, c.Commands, c.Step, c.Angle, UINT64_MAX, true), "") << "with sinks";
  }
}

// Random strings over the commands, a letter and now and then any byte at
// all, with brackets weighted to come unbalanced both ways.
std::string RandomCommands(std::mt19937_64& random, std::size_t length, int bracketWeight) {
  static constexpr char kAlphabet[] = {'F', 'F', 'F', '+', '+', '-', '-', 'X', '[', ']'};
  std::string text(length, ' ');
  std::uniform_int_distribution<int> pick(0, 7 + 2 * bracketWeight);
  for (char& c : text) {
    const int n = pick(random);
    if (n == 0) {
      c = static_cast<char>(random());
    } else if (n <= 7) {
      c = kAlphabet[n - 1];
    } else {
      c = kAlphabet[8 + (n - 8) % 2];
    }
  }
  return text;
}

struct Setting {
  double Step;
  double Angle;
};

// Steps and angles: exact turns of several grains, turns that are not
// exact, and sizes that overflow or leave the pixels part-way.
const Setting kSettings[] = {
    {1, 90},      {0.3, 45},   {2.5, 60},       {0.5, 25},    {0x1p-13, 0x1p-23},
    {0.1, 0.1},   {1, 1e-7},   {1, -90},        {-2, 30},     {1, 0},
    {4e17, 45},   {1e307, 90}, {1, 1e307},      {0.7, 0x1p40},
};

TEST(PiecePlayTest, RandomStringsPlayAsTheyRun) {
  std::mt19937_64 random(20261217);
  for (int round = 0; round < 240; ++round) {
    const Setting setting = kSettings[round % std::size(kSettings)];
    const std::string prefix = RandomCommands(random, random() % 40, 2);
    // Beyond a stretch now and then, so that pieces meet in the middle of a
    // branch.
    const std::size_t length = round % 5 == 0 ? 4096 + random() % 9000 : random() % 600;
    const std::string commands = RandomCommands(random, length, round % 3);
    SCOPED_TRACE("round " + std::to_string(round) + ", prefix '" + prefix + "'");
    ASSERT_EQ(CompareRuns(prefix, commands, setting.Step, setting.Angle, UINT64_MAX, round % 2 == 0),
              "")
        << commands;
  }
}

TEST(PiecePlayTest, CancelledRunsStopWhereTheyStop) {
  std::mt19937_64 random(17);
  for (int round = 0; round < 40; ++round) {
    const Setting setting = kSettings[round % 6];
    const std::string commands = RandomCommands(random, 3000 + random() % 20000, 1);
    const uint64_t cancelAt = random() % commands.size();
    SCOPED_TRACE("round " + std::to_string(round) + ", cancel at " + std::to_string(cancelAt));
    ASSERT_EQ(CompareRuns("", commands, setting.Step, setting.Angle, cancelAt, round % 2 == 0), "");
  }
}

// A text read a piece at a time and never held, which RunSource runs as
// it ran every source before expansions were played compiled.
class UnheldSource final : public CommandSource {
 public:
  explicit UnheldSource(std::string text) : Text_(std::move(text)) {}
  uint64_t Restart() override { return Inner_.Restart(); }
  std::size_t Next(std::span<char> buffer) override { return Inner_.Next(buffer); }

 private:
  std::string Text_;
  TextSource Inner_{Text_};
};

// Records every progress report and cancels at the first at or after
// `after`.
class ProgressLog final : public RunControl {
 public:
  explicit ProgressLog(uint64_t after) : After_(after) {}
  std::vector<uint64_t> Reports;

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    Reports.push_back(done);
    Reports.push_back(total);
    if (done >= After_) Cancel();
  }

 private:
  uint64_t After_;
};

LSystem RandomSystem(std::mt19937_64& random) {
  LSystem system;
  system.Axiom = RandomCommands(random, 1 + random() % 4, 1);
  for (const char symbol : {'F', 'X', 'Y'}) {
    if (random() % 4 != 0) system.Rules.push_back({symbol, RandomCommands(random, random() % 8, 1)});
  }
  return system;
}

TEST(PiecePlayTest, RandomSystemsPlayAsTheirExpansionsRun) {
  std::mt19937_64 random(29);
  // How the rounds ended, so that the table is known to cover all three.
  std::map<std::string, int> endings;
  for (int round = 0; round < 90; ++round) {
    const LSystem system = RandomSystem(random);
    uint32_t rounds = 9;
    while (rounds > 0 && ExpansionLength(system, rounds) > 300000) --rounds;
    const Setting setting = kSettings[round % std::size(kSettings)];
    const LSystemExpansion expansion{system, rounds};
    // A third run plainly, the others watched and cancelled at random.
    const uint64_t length = ExpansionLength(system, rounds);
    const bool watched = round % 3 != 0;
    const uint64_t cancelAt = random() % (length + 1) + (round % 2 == 0 ? length : 0);
    ProgressLog playedLog(cancelAt);
    ProgressLog referenceLog(cancelAt);
    auto played = std::make_unique<Turtle>();
    auto reference = std::make_unique<Turtle>();
    played->Reset(kDesignedClient);
    reference->Reset(kDesignedClient);
    MoveLog playedMoves;
    MoveLog referenceMoves;
    if (round % 2 == 1) {
      played->AttachSink(&playedMoves);
      reference->AttachSink(&referenceMoves);
    }
    ExpansionSource source(expansion);
    UnheldSource unheld(Expand(system, rounds));
    const std::string playedEnd = Ending([&] {
      return RunSource(*played, source, setting.Step, setting.Angle, watched ? &playedLog : nullptr);
    });
    const std::string referenceEnd = Ending([&] {
      return RunSource(*reference, unheld, setting.Step, setting.Angle,
                       watched ? &referenceLog : nullptr);
    });
    SCOPED_TRACE("round " + std::to_string(round) + ": " + system.Axiom + ", " +
                 std::to_string(rounds) + " rounds, " + std::to_string(length) + " bytes");
    ASSERT_EQ(playedEnd, referenceEnd);
    ASSERT_EQ(playedLog.Reports, referenceLog.Reports);
    ASSERT_EQ(playedMoves.Told, referenceMoves.Told);
    ASSERT_EQ(TurtleDifference(*played, *reference), "");
    ++endings[playedEnd.substr(0, 5)];
  }
  EXPECT_GT(endings["compl"], 10);
  EXPECT_GT(endings["cance"], 3);
  EXPECT_GT(endings["error"], 3);
}

// Plays `commands`, compiled once, in parts ending at each of `ends` (rising,
// the last the string's length) on one turtle, runs the same bytes part by
// part on another, and says how they first differ after a part.
std::string ComparePartPlays(std::string_view prefix, std::string_view commands,
                             const std::vector<std::size_t>& ends, double step, double angle) {
  auto played = std::make_unique<Turtle>();
  auto reference = std::make_unique<Turtle>();
  if (!StartAlike(*played, *reference, prefix, step, angle)) return "the prefixes differ";
  CompiledPiece piece;
  piece.Compile(commands);
  PiecePlayer player;
  std::size_t from = 0;
  for (const std::size_t to : ends) {
    const std::string playedEnd = Ending([&] {
      PlayPiecePart(*played, player, piece, commands, from, to, step, angle);
      return RunOutcome::Completed;
    });
    const std::string referenceEnd =
        Ending([&] { return RunByteByByte(*reference, commands.substr(from, to - from), step, angle); });
    const std::string difference =
        playedEnd != referenceEnd ? "ended '" + playedEnd + "', expected '" + referenceEnd + "'"
                                  : TurtleDifference(*played, *reference);
    if (!difference.empty()) return "after the part ending at " + std::to_string(to) + ": " + difference;
    // A part that fails ends the run, as it ends a run of bytes.
    if (playedEnd.substr(0, 5) == "error") return "";
    from = to;
  }
  return "";
}

TEST(PiecePlayTest, APieceInPartsLeavesAfterEachWhatItsBytesLeave) {
  // Every split of short pieces: parts that end after a restore, a save or
  // a move with turns to come, within and between sections, at -0.
  const RunCase cases[] = {
      {"", "F[+F]++F-[F]", 10, 90},
      {"", "F[-F[+F]--]+F]-+F", 7.5, 25},
      {"[[F+", "F]-]+F]F", 3, 30},
      {"-", "++[F]+F", 2, 0x1p-3},
      {"", "FX+Y[-F]YY--", 1, 45},
      {"", std::string(998, '[') + "F[F[F", 1, 90},
  };
  for (const RunCase& c : cases) {
    for (std::size_t split = 1; split < c.Commands.size(); ++split) {
      SCOPED_TRACE(c.Prefix + std::string(" | ") + c.Commands.substr(0, 40) + ", split at " +
                   std::to_string(split));
      ASSERT_EQ(ComparePartPlays(c.Prefix, c.Commands, {split, c.Commands.size()}, c.Step, c.Angle), "");
    }
  }
  // Random strings in random parts, several to a piece.
  std::mt19937_64 random(1218);
  for (int round = 0; round < 200; ++round) {
    const Setting setting = kSettings[round % std::size(kSettings)];
    const std::string prefix = RandomCommands(random, random() % 20, 2);
    const std::string commands = RandomCommands(random, 1 + random() % 700, round % 3);
    std::vector<std::size_t> ends;
    for (int part = 0; part < 4; ++part) ends.push_back(random() % commands.size());
    ends.push_back(commands.size());
    std::sort(ends.begin(), ends.end());
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(ComparePartPlays(prefix, commands, ends, setting.Step, setting.Angle), "") << commands;
  }
}

// ---------------------------------------------------------------------------
// The comparison catches a wrong piece.

// Plays `piece` compiled from `commands` on a fresh turtle, with the
// stretch's choice of moves, and compares with the byte run. Both turtles
// first save a state: a piece whose save was changed into a move has a
// restore more than saves, which the player, trusting the piece, pops
// without a test; it must pop a state saved before, not run off the stack.
std::string PlayWrongPiece(const CompiledPiece& piece, std::string_view commands, double step,
                           double angle) {
  auto played = std::make_unique<Turtle>();
  auto reference = std::make_unique<Turtle>();
  played->Reset(kDesignedClient);
  reference->Reset(kDesignedClient);
  played->Save();
  reference->Save();
  PiecePlayer player;
  const double left = -angle;
  played->Stretch(commands.size(), step, angle, [&](auto& moves) {
    player.Play(moves, piece, commands, step, angle, left);
  });
  RunByteByByte(*reference, commands, step, angle);
  return TurtleDifference(*played, *reference);
}

TEST(PiecePlayTest, AWrongPieceIsCaught) {
  const std::string commands = "F+F[-F+F]F[[+F]-F]+F-F";
  struct Mutation {
    const char* What;
    // Changes the events of `commands`' compiled piece.
    void (*Change)(std::span<PieceEvent> events);
  };
  const Mutation mutations[] = {
      {"unchanged", [](std::span<PieceEvent>) {}},
      {"a move's heading off by one turn", [](std::span<PieceEvent> e) { e[1] += 8; }},
      {"a save made a move",
       [](std::span<PieceEvent> e) { e[2] &= ~PieceEvent{3} & ~kPieceEventTurned; }},
      // Kept within the turns the piece reaches, whose headings the player
      // looks up without a test.
      {"a turn forgotten from the second branch on",
       [](std::span<PieceEvent> e) {
         int32_t least = TurnsOf(e[0]);
         for (const PieceEvent event : e) least = std::min(least, TurnsOf(event));
         for (std::size_t i = 3; i < e.size(); ++i) {
           if (TurnsOf(e[i]) > least) e[i] -= 8;
         }
       }},
  };
  for (const Mutation& mutation : mutations) {
    CompiledPiece piece;
    piece.Compile(commands);
    mutation.Change(piece.ChangeableEvents());
    const std::string difference = PlayWrongPiece(piece, commands, 10, 45);
    if (std::string_view(mutation.What) == "unchanged") {
      EXPECT_EQ(difference, "");
    } else {
      EXPECT_NE(difference, "") << mutation.What;
    }
  }
}

}  // namespace
}  // namespace cherepakha

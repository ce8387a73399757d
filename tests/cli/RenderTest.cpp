/*
 * Checks the two steps that turn a list of actions into a drawing. LoadActions turns file-based
 * actions into typings of the form's fields or stops with an error, and RunActions plays those
 * typings and button presses on a Form and returns the reports shown. The load tests compare
 * action lists or read the loaded sources back, while the run tests compare panels, pixels and
 * reports. Where a command text can arrive by several ways, as typed text, as a file read in
 * pieces or as an L-system expansion, two fresh forms are driven alike and must end in the same
 * state.
 */
#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "LSystemWalk.h"
#include "TextSource.h"

#include "TempDir.h"

namespace cherepakha {
namespace {

// The member pointer says which of the form's field texts the action replaces, so Ahead, Right and
// Loop build the same action type and differ only in it.
TypeFieldText Ahead(std::string text) {
  return {&FieldTexts::Ahead, std::move(text)};
}
TypeFieldText Right(std::string text) {
  return {&FieldTexts::Right, std::move(text)};
}
TypeFieldText Loop(std::string text) {
  return {&FieldTexts::Loop, std::move(text)};
}
TypeContent Algo(std::string text) {
  return {CommandContent::FromText(std::move(text))};
}
TypeContent System(LSystemExpansion expansion) {
  return {CommandContent::FromSystem(std::move(expansion))};
}
// The action shares the source and its reading position with whoever else holds the pointer, so a
// reader has to call Restart before its first Next.
TypeContent File(std::shared_ptr<CommandSource> source) {
  return {CommandContent::FromFile(std::move(source))};
}
PressButton Press(Button button) {
  return {button};
}

// The command field's text that an action types: its own text, or what its
// file reads, read twice over to show that every run reads it afresh.
std::string AlgoText(const FormAction& action) {
  const auto* typed = std::get_if<TypeContent>(&action);
  // The bracketed markers stand in for a result, so a wrong kind of action shows up as a readable
  // mismatch in the caller's EXPECT_EQ instead of a null dereference here.
  if (typed == nullptr) return "<not the command field>";
  if (const std::string* text = typed->Content.Text()) return *text;
  if (typed->Content.File() == nullptr) return "<not a text>";
  const std::shared_ptr<CommandSource> source = typed->Content.Commands();
  std::string passes[2];
  for (std::string& text : passes) {
    // Without this the second pass would begin where the first one stopped, at the end, and read
    // nothing.
    source->Restart();
    char piece[4096];
    while (const std::size_t got = source->Next(piece)) text.append(piece, got);
    // A Next of 0 ends the loop above both at the end of the data and after a read error, so only
    // Failure tells a short file from a broken one.
    if (source->Failure()) return "<failed: " + *source->Failure() + ">";
  }
  return passes[0] == passes[1] ? passes[0] : "<the passes differ>";
}

TEST(LoadActions, ReadsCommandFilesInPlaceKeepingEveryByte) {
  const TempDir dir;
  // The length is given because the literal holds a zero byte: built from the pointer alone, the
  // string would end there and be just "F". The eight bytes also cover a CR LF pair and two bytes
  // that are not valid UTF-8.
  const std::string binary("F\0+\r\n\xff\xfe]", 8);
  // Larger than one read, and not a multiple of the read size.
  std::string large;
  // The running number makes each group different, so a piece that is lost, repeated or swapped
  // changes the text even where the length stays the same.
  for (int i = 0; large.size() < 300000; ++i) large += "F+F-[" + std::to_string(i) + "]";
  const std::vector<Action> actions = {
      TypeText{Field::Ahead, "10"},
      TypeFile{dir.Write("binary.txt", binary)},
      PressButton{Button::Run},
      TypeFile{dir.Write("empty.txt", "")},
      TypeFile{dir.Write("large.txt", large)},
  };
  const LoadedActions loaded = LoadActions(actions);
  ASSERT_EQ(loaded.Error, std::nullopt);
  ASSERT_EQ(loaded.Actions.size(), 5u);
  EXPECT_EQ(loaded.Actions[0], FormAction(Ahead("10")));
  EXPECT_EQ(AlgoText(loaded.Actions[1]), binary);
  EXPECT_EQ(loaded.Actions[2], FormAction(PressButton{Button::Run}));
  EXPECT_EQ(AlgoText(loaded.Actions[3]), "");
  EXPECT_EQ(AlgoText(loaded.Actions[4]).size(), large.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 300000 bytes; the
  // size check above gives the short hint.
  EXPECT_TRUE(AlgoText(loaded.Actions[4]) == large);
}

TEST(LoadActions, StopsAtTheFirstUnreadableFile) {
  const TempDir dir;
  // A missing path and an existing one that is a directory: both must name the path and the
  // system's reason.
  const struct {
    std::string Path;
    std::string Error;
  } rows[] = {
      {dir.File("missing.txt"),
       "cannot read '" + dir.File("missing.txt") + "': No such file or directory"},
      {dir.Path(), "cannot read '" + dir.Path() + "': Is a directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Path);
    const LoadedActions loaded = LoadActions(
        {TypeFile{dir.Write("good.txt", "F")}, TypeFile{row.Path}, PressButton{Button::Run}});
    EXPECT_EQ(loaded.Error, row.Error);
    // The readable file before the bad one is dropped too: an error leaves no actions to run, not
    // the ones loaded so far.
    EXPECT_TRUE(loaded.Actions.empty());
  }
}

// Four actions become six. The full file gives three typings in a fixed order (system, step,
// angle) although its "right" line comes first and its "ahead" line near the end. The bare file
// gives only its system, with 0 rounds, and so leaves the step and angle typed before it in force.
TEST(LoadActions, SystemFilesTypeTheirSystemThenStepAndAngle) {
  const TempDir dir;
  const LSystem dragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
  const LoadedActions loaded = LoadActions({
      TypeText{Field::Ahead, "5"},
      TypeSystemFile{dir.Write("full.lsys", "right 90\n# c\naxiom FX\nrule X=X+YF+\nrule "
                                            "Y=-FX-Y\nahead 0.01\niterations 30\n")},
      TypeSystemFile{dir.Write("bare.lsys", "axiom F\n")},
      PressButton{Button::Run},
  });
  ASSERT_EQ(loaded.Error, std::nullopt);
  const std::vector<FormAction> expected = {
      Ahead("5"),  System({dragon, 30}),   Ahead("0.01"),
      Right("90"), System({{"F", {}}, 0}), Press(Button::Run),
  };
  EXPECT_EQ(loaded.Actions, expected);
  ASSERT_NE(LastContent(loaded.Actions), nullptr);
  EXPECT_NE(LastContent(loaded.Actions)->System(), nullptr);
}

TEST(LoadActions, BadSystemFileNamesTheFileAndTheLine) {
  const TempDir dir;
  // The first row's fault lies on one line, so the message carries its number, 2. A missing axiom
  // belongs to no line and is reported for the file as a whole.
  const struct {
    std::string Bytes;
    std::string Error;  // after the file's quoted path
  } rows[] = {
      {"axiom F\nrule FF=F\n", ": Строка 2: символ «FF» длиннее одного байта"},
      {"# nothing\n", ": Нет аксиомы: нужна строка «axiom …»"},
  };
  for (const auto& row : rows) {
    const std::string path = dir.Write("bad.lsys", row.Bytes);
    const LoadedActions loaded = LoadActions({TypeSystemFile{path}, PressButton{Button::Run}});
    EXPECT_EQ(loaded.Error, "'" + path + "'" + row.Error);
    EXPECT_TRUE(loaded.Actions.empty());
  }
  // A system file that cannot be opened gets the same wording as a command file, with no line
  // number.
  EXPECT_EQ(LoadActions({TypeSystemFile{dir.File("missing.lsys")}}).Error,
            "cannot read '" + dir.File("missing.lsys") + "': No such file or directory");
}

TEST(RunActions, LastContentIsTheLastTypingOfTheCommandField) {
  const TypeContent system = System({{"F", {}}, 0});
  const TypeContent text = Algo("F");
  const TypeContent file = File(std::make_shared<TextSource>("F"));
  const struct {
    const char* Exercises;
    std::vector<FormAction> Actions;
    // Points at one of the three locals above, or is null where the command field is never typed
    // in.
    const CommandContent* Expected;
  } rows[] = {
      {"nothing typed", {}, nullptr},
      {"other fields only", {Ahead("1"), Press(Button::Run)}, nullptr},
      {"a text after a system", {system, text}, &text.Content},
      {"a system, then another field", {Algo("F"), system, Ahead("1")}, &system.Content},
      {"a file after a system", {system, file}, &file.Content},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const CommandContent* last = LastContent(row.Actions);
    // Asserts that both are null or neither is, which makes the dereference of both below valid.
    // The contents are compared by value because each row holds copies of the locals, at other
    // addresses.
    ASSERT_EQ(last == nullptr, row.Expected == nullptr);
    if (last != nullptr) {
      EXPECT_EQ(*last, *row.Expected);
    }
  }
}

// What a fresh form shows and what a clear brings back: position, heading, pen and message, in
// that order. Other tests index it, with 0 for X, 1 for Y and 2 for D.
const PanelTexts kStartPanels = {"X=  0", "Y=  0", "D=  0", "Перо опущено", ""};

// A command file whose read fails after its first piece.
class FailingSource final : public CommandSource {
 public:
  explicit FailingSource(std::string first) : First_(std::move(first)) {}

  // Also takes the failure back until the next read, so every run gets the first piece again and
  // then fails again. The number returned is twice what Next will give.
  uint64_t Restart() override {
    Given_ = false;
    return 2 * First_.size();
  }
  // Gives First_ in a single piece and then 0. First_ has to fit the buffer, since copy takes at
  // most buffer.size() characters and the rest is not offered again.
  std::size_t Next(std::span<char> buffer) override {
    if (Given_) return 0;
    Given_ = true;
    return First_.copy(buffer.data(), buffer.size());
  }
  // The failure stands as soon as the piece is handed out, before Next has returned 0. A reader
  // must therefore carry out a piece it got before it acts on a failure.
  std::optional<std::string> Failure() const override {
    if (!Given_) return std::nullopt;
    return "cannot read 'x.txt': Input/output error";
  }

 private:
  std::string First_;
  bool Given_ = false;
};

TEST(RunActions, ACommandFileRunsAsItsTextTypedDoes) {
  const TempDir dir;
  // Several pieces, the last one short, with an error at the end.
  std::string text;
  // Each group is 9 bytes with its brackets closed, so 22223 groups make 200007 bytes and leave no
  // state saved.
  for (int i = 0; text.size() < 200000; ++i) text += "F+F-[" + std::to_string(i % 7) + "F]+";
  // This tail opens 1001 brackets and closes none. The last one goes past the 1000 states that can
  // be saved, which gives the single report expected below, at the very end of the file.
  text += "[F" + std::string(1000, '[');
  const LoadedActions loaded = LoadActions({TypeFile{dir.Write("commands.txt", text)}});
  ASSERT_EQ(loaded.Error, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<TypeContent>(loaded.Actions.at(0)));
  // Makes sure that the file is really read as a source. Had it been loaded as a text, the
  // comparison below would set a text against itself and prove nothing.
  ASSERT_NE(std::get<TypeContent>(loaded.Actions[0]).Content.File(), nullptr)
      << "not read as it runs";

  Form typed(kDefaultClient);
  Form streamed(kDefaultClient);
  const std::vector<FormAction> setUp = {Ahead("3"), Right("7")};
  RunActions(typed, setUp);
  RunActions(streamed, setUp);
  const std::vector<std::string> reports = RunActions(typed, {Algo(text), Press(Button::Run)});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(RunActions(streamed, {loaded.Actions[0], PressButton{Button::Run}}), reports);
  EXPECT_EQ(streamed.Panels(), typed.Panels());
  // States left on the stack do not show in the picture or the panels, yet a later ']' would go
  // back to them.
  EXPECT_EQ(streamed.Engine().SavedCount(), typed.Engine().SavedCount());
  EXPECT_TRUE(std::equal(streamed.Canvas().Bits(),
                         streamed.Canvas().Bits() + kSurfaceSize * kSurfaceSize,
                         typed.Canvas().Bits()))
      << "the pictures differ";
}

TEST(RunActions, ACommandFileThatFailsPartWayStopsTheActions) {
  Form form(kDefaultClient);
  const auto source = std::make_shared<FailingSource>("F+F");
  try {
    RunActions(form,
               {Ahead("10"), Right("90"), File(source), Press(Button::Run), Press(Button::Clear)});
    // Reached only when RunActions returns normally, that is when the failure was swallowed.
    ADD_FAILURE() << "the failure was not reported";
  } catch (const CommandFileFailure& failure) {
    EXPECT_STREQ(failure.what(), "cannot read 'x.txt': Input/output error");
  }
  // The bytes before the failure ran; the clear after it did not.
  EXPECT_EQ(form.Panels()[0], "X= 10");
  // The first F goes to (10, 0), '+' turns right by 90 and the second F goes down to (10, -10).
  // Had the clear run, both panels would read 0.
  EXPECT_EQ(form.Panels()[1], "Y=-10");
}

TEST(RunActions, AFitTypesTheStepAndSetsTheTurtleDownCentred) {
  struct Row {
    const char* Exercises;
    std::vector<FormAction> Actions;
    // Pixels kept free along each edge of the surface.
    int64_t Margin;
    std::vector<std::string> Reports;
    std::string Step;  // the step field's text afterwards
    PanelTexts Panels;
  };
  // Four moves right and two down span 4s by 2s. With the margin of 8 the
  // columns 8 to 391 hold X from -192.5 to 191.5, and the leftmost whole
  // start, -192, leaves 383.5 for 4s: 95.8, which spans 383.2 from -192 to
  // 191.2. Downwards, 191.6 centred from Y 96 to -95.6 (rows 104 to 296,
  // 96 and 95 free). Heading down, the same turned: the columns are the
  // ones centred, from 295 back to 103.4.
  const std::vector<FormAction> fitted = {Ahead("3"), Right("90"), Algo("FFFF+FF"),
                                          FitDrawing{}};
  // Without a margin, the start -200 leaves 399.5 for 4s. A step of 99.8 spans 399.2 and fits,
  // while 99.9 would span 399.6 and does not. The height of 199.6 is then centred from Y 100 to
  // -99.6. The three refusals are an angle that is no number, turns without a move, and an error
  // that no step avoids; each leaves the step at "3" and the turtle where it was. In the last row
  // the run after the refusal therefore moves by 3.
  const Row rows[] = {
      {"the default margin", fitted, 8, {}, "95.8",
       {"X=-192", "Y= 96", "D=  0", "Перо опущено", ""}},
      {"no margin: X from -200.5 to 199.5", fitted, 0, {}, "99.8",
       {"X=-200", "Y=100", "D=  0", "Перо опущено", ""}},
      {"the heading counts, the position does not",
       {Ahead("40"), Right("90"), Press(Button::Right), Press(Button::Forward), Algo("FFFF+FF"),
        FitDrawing{}},
       8, {}, "95.8", {"X= 95", "Y=192", "D=-90", "Перо опущено", ""}},
      {"no angle: refused, nothing changes",
       {Ahead("3"), Right("влево"), Algo("F"), FitDrawing{}}, 8,
       {"Чтобы подобрать шаг, в поле «Вправо» нужен угол."}, "3", kStartPanels},
      {"nothing moves: refused", {Ahead("3"), Right("90"), Algo("+X-"), FitDrawing{}}, 8,
       {"Рисунок помещается с любым шагом: черепаха не сдвигается."}, "3", kStartPanels},
      {"an error whatever the step: refused, and the actions go on",
       {Ahead("3"), Right("90"), Algo(std::string(1001, '[') + "F"), FitDrawing{}, Algo("F"),
        Press(Button::Run)},
       8, {"Ни с каким шагом рисунок не помещается на поверхности."}, "3",
       {"X=  3", "Y=  0", "D=  0", "Перо опущено", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Exercises);
    Form form(kDefaultClient);
    EXPECT_EQ(RunActions(form, row.Actions, nullptr, row.Margin), row.Reports);
    EXPECT_EQ(form.Fields.Ahead, row.Step);
    EXPECT_EQ(form.Panels(), row.Panels);
  }

  // Run after the fit, the drawing ends where the spans above say, at
  // (191.2, -95.6), which the panels round.
  Form form(kDefaultClient);
  RunActions(form, {Ahead("3"), Right("90"), Algo("FFFF+FF"), FitDrawing{}, Press(Button::Run)});
  EXPECT_EQ(form.Panels(), (PanelTexts{"X=191", "Y=-96", "D=-90", "Перо опущено", ""}));
  // The origin is the pixel (200, 200) and rows count downwards, so X 191.2 gives column 391 and Y
  // -95.6 gives row 296.
  EXPECT_EQ(form.Canvas().CurrentPoint(), (PixelPoint{391, 296}));
}

// A fit changes the form only after it has read the commands to their end. Unlike a run, which
// keeps the moves made before the failure, it leaves the step and the turtle untouched.
TEST(RunActions, ACommandFileThatFailsInAFitStopsTheActions) {
  Form form(kDefaultClient);
  const auto source = std::make_shared<FailingSource>("F+F");
  try {
    RunActions(form, {Ahead("10"), Right("90"), File(source), FitDrawing{}, Press(Button::Run)});
    ADD_FAILURE() << "the failure was not reported";
  } catch (const CommandFileFailure& failure) {
    EXPECT_STREQ(failure.what(), "cannot read 'x.txt': Input/output error");
  }
  EXPECT_EQ(form.Fields.Ahead, "10");
  EXPECT_EQ(form.Panels(), kStartPanels) << "neither the fit nor the run went on";
}

// The loop field is typed twice and keeps the later text, and typing an empty text into the
// command field empties it rather than being ignored. Typing alone reports nothing.
TEST(RunActions, TypingReplacesOnlyItsField) {
  Form form(kDefaultClient);
  form.Fields = {"a", "r", "l"};
  form.Algo = CommandContent::FromText("c");
  const std::vector<std::string> reports = RunActions(form, {Loop("first"), Algo(""), Loop("3")});
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(form.Fields.Ahead, "a");
  EXPECT_EQ(form.Fields.Right, "r");
  EXPECT_EQ(form.Fields.Loop, "3");
  EXPECT_EQ(form.Algo, CommandContent::FromText(""));
}

struct RunCase {
  const char* Exercises;
  std::vector<FormAction> Actions;
  // Errors that RunActions returns. A refused button is no report: it shows only in the last
  // panel, so the refusal rows expect an empty list here.
  std::vector<std::string> Reports;
  PanelTexts Panels;
};

TEST(RunActions, PressesButtonsAndCollectsReportsInOrder) {
  // 1e400 is beyond a double and overflows when the field is read; 1e300 is a valid double, but a
  // move that long leaves the 64-bit range, hence the other message. The square ends at D=-270,
  // not 0, because F+F+F+F has three turns of 90. After the 1001st '[' the last panel still names
  // the saving that failed.
  const RunCase rows[] = {
      {"nothing to do", {}, {}, kStartPanels},
      {"each direct button refuses an empty field",
       {Press(Button::Forward)},
       {},
       {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу идти вперед"}},
      {"right refuses",
       {Press(Button::Right)},
       {},
       {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу повернуться вправо"}},
      {"loop refuses",
       {Press(Button::Loop)},
       {},
       {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу выполнить цикл"}},
      {"the square",
       {Ahead("10"), Right("90"), Algo("F+F+F+F"), Press(Button::Run)},
       {},
       {"X=  0", "Y=  0", "D=-270", "Перо опущено", ""}},
      {"a report does not stop the actions after it",
       {Ahead("1e400"), Press(Button::Forward), Ahead("5"), Press(Button::Forward)},
       {"Floating point overflow."},
       {"X=  5", "Y=  0", "D=  0", "Перо опущено", ""}},
      {"reports in the order they were shown",
       {Ahead("1e300"), Press(Button::Forward), Right("1e400"), Press(Button::Right), Ahead("1"),
        Right("1"), Algo(std::string(1001, '[')), Press(Button::Run)},
       {"Invalid floating point operation.", "Floating point overflow.",
        "Слишком много сохраненных состояний."},
       {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Сохраняю состояние"}},
      {"clear after a report resets the panels",
       {Ahead("1e400"), Press(Button::Forward), Ahead("3"), Right("90"), Loop("2"),
        Press(Button::Loop), Press(Button::Clear)},
       {"Floating point overflow."},
       kStartPanels},
  };
  for (const RunCase& row : rows) {
    SCOPED_TRACE(row.Exercises);
    Form form(kDefaultClient);
    EXPECT_EQ(RunActions(form, row.Actions), row.Reports);
    EXPECT_EQ(form.Panels(), row.Panels);
  }
}

TEST(RunActions, ClearResetsTheFormsClientRectangleOnly) {
  // A clear whitens only the client rectangle, so a line outside a small one
  // survives it while the default rectangle covers it.
  const struct {
    ClientSize Client;
    Pixel AfterClear;
  } rows[] = {
      {{10, 10}, kBlack},
      {kDefaultClient, kWhite},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Client.Width);
    Form form(row.Client);
    RunActions(form, {Ahead("5"), Press(Button::Forward)});
    // Proves that the line was drawn, since a white pixel after the clear would otherwise mean
    // nothing. The line starts at column 200 and is 5 long, so column 202 lies inside it.
    ASSERT_EQ(form.Canvas().At(202, 200), kBlack);
    RunActions(form, {Press(Button::Clear)});
    EXPECT_EQ(form.Canvas().At(202, 200), row.AfterClear);
    EXPECT_EQ(form.Panels(), kStartPanels);
  }
}

struct StreamCase {
  const char* Exercises;
  std::string Ahead;
  std::string Right;
  LSystemExpansion Expansion;
  // Empty by default, for the rows whose run ends without an error.
  std::vector<std::string> Reports = {};  // what the run must report
};

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
const LSystem kPlant{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}};
const LSystem kKoch{"F++F++F", {{'F', "F-F++F-F"}}};

// The dragon draws 2^14 = 16384 lines and the snowflake 3 * 4^5 = 3072. In the row with saved
// states each round adds one '[', so 1200 rounds open more than the 1000 allowed. In the heading
// row 3000 turns of 1e305 add up, and after about 1797 of them the sum passes the largest double,
// near 1.8e308. An invalid step is a refusal, so that row expects no report.
const StreamCase kStreamCases[] = {
    {"the dragon", "2", "90", {kDragon, 14}},
    {"the plant", "1", "25", {kPlant, 6}},
    {"Koch's snowflake", "0.5", "60", {kKoch, 5}},
    {"zero rounds: the axiom alone", "10", "90", {kKoch, 0}},
    {"rules that erase", "3", "45", {{"FXFYF", {{'X', ""}, {'Y', "Y+F-X"}, {'F', "F+"}}}, 9}},
    {"everything erased", "3", "45", {{"XX", {{'X', ""}}}, 4}},
    {"1000 saved states and one more",
     "1",
     "10",
     {{"X", {{'X', "[F+X"}}}, 1200},
     {"Слишком много сохраненных состояний."}},
    {"a floating-point error part-way",
     "1e303",
     "0",
     {{"F", {{'F', "FF"}}}, 18},
     {"Invalid floating point operation."}},
    {"the heading overflows part-way",
     "1",
     "1e305",
     {{"FX", {{'X', "X+F"}}}, 3000},
     {"Floating point overflow."}},
    {"an invalid step: the run does nothing", "x", "90", {kDragon, 5}},
};

// Runs `actions` on a fresh form; the form and what it reported.
std::pair<std::unique_ptr<Form>, std::vector<std::string>> Render(std::vector<FormAction> actions) {
  // Held by pointer so that the form outlives this function without being copied or moved itself.
  auto form = std::make_unique<Form>(kDefaultClient);
  std::vector<std::string> reports = RunActions(*form, std::move(actions));
  return {std::move(form), std::move(reports)};
}

TEST(RunActions, StreamedExpansionDrawsWhatItsTextDraws) {
  for (const StreamCase& row : kStreamCases) {
    SCOPED_TRACE(row.Exercises);
    // The whole expansion as one string is the reference: typed into the command field, it must do
    // what the same expansion does when it is run from its rules.
    const std::string text = Expand(row.Expansion.System, row.Expansion.Rounds);
    const auto [streamed, streamedReports] =
        Render({Ahead(row.Ahead), Right(row.Right), System(row.Expansion), Press(Button::Run)});
    const auto [typed, typedReports] =
        Render({Ahead(row.Ahead), Right(row.Right), Algo(text), Press(Button::Run)});
    // Checked against the row as well as against the typed run, since two runs that both miss the
    // error would still agree with each other.
    EXPECT_EQ(streamedReports, row.Reports);
    EXPECT_EQ(streamedReports, typedReports);
    EXPECT_EQ(streamed->Panels(), typed->Panels());
    EXPECT_EQ(std::memcmp(streamed->Canvas().Bits(), typed->Canvas().Bits(),
                          sizeof(Pixel) * kSurfaceSize * kSurfaceSize),
              0)
        << "the pictures differ";
    // The pen's pixel and the saved states are not visible in the picture, but they decide where a
    // following run would go on drawing.
    EXPECT_EQ(streamed->Canvas().CurrentPoint(), typed->Canvas().CurrentPoint());
    EXPECT_EQ(streamed->Engine().SavedCount(), typed->Engine().SavedCount());
  }
}

TEST(RunActions, TheLastTypingOfTheCommandFieldCounts) {
  const TypeContent square = System({{"F+F+F+F", {}}, 0});
  const struct {
    const char* Exercises;
    std::vector<FormAction> Typing;
    // The heading alone tells which content ran: with an angle of 90 each '+' takes 90 from D and
    // each '-' adds 90. The square gives -270, a single '-' gives 90, and an empty text leaves 0.
    std::string D;
  } rows[] = {
      {"an expansion replaces a text", {Algo("F"), square}, "D=-270"},
      {"a text replaces an expansion", {square, Algo("F-")}, "D= 90"},
      {"an empty text replaces one too", {square, Algo("")}, "D=  0"},
      {"the latest expansion counts", {square, System({{"-", {}}, 0})}, "D= 90"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    std::vector<FormAction> actions = {Ahead("10"), Right("90")};
    actions.insert(actions.end(), row.Typing.begin(), row.Typing.end());
    actions.push_back(Press(Button::Run));
    EXPECT_EQ(Render(actions).first->Panels()[2], row.D);
  }
}

}  // namespace
}  // namespace cherepakha

// Collections through the built renderer: each conversion rule drawn from a
// ".l" entry and compared, picture and panels, with the same system typed by
// hand with --axiom and --rule; then the listing, the saved system, and the
// files and names that fail, with their messages and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderProcess.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

// Entries written for these tests, one for each rule of the conversion.
const char* const kFixture = R"(; fixtures of our own
Koch {            ; + and - swapped, the angle 360/6
  Angle 6
  Axiom F--F--F
  F=F+F--F+F
}
Dee {             ; D draws as F
  Angle 4
  Axiom D
  D=D+D-D
}
Joined {          ; rules concatenated, an empty one erasing
  Angle 4
  Axiom FXY
  X=+F
  X=X
  Y=FFF
  Y=
}
About {           ; | as N/2 turns
  Angle 6
  Axiom F|F
  F=F-F
}
Colours {         ; colours dropped with their digits
  Angle 8
  Axiom C2F<5+F>1F
}
dragon{
  angle=4;        ; lower case, '=' after a keyword, stray text after a value
  axiom fx
  x = x+yf+ junk
  y=-fx-y
}
Plant {           ; brackets, 360/16
  Angle 16
  Axiom X
  X=F+[[X]-X]-F[-FX]+X
  F=FF
}
Seventh {         ; 360/7 as the field reads it back
  Angle 7
  Axiom F
  F=F+F
}
Moves {
  Angle 4
  Axiom F+G
}
)";

// One system in two notations: Entry picks it out of kFixture, and Typed spells out what its
// conversion must come to. The step and the rounds stay out of Typed because the test gives both
// runs the same ones.
struct ByHand {
  const char* Entry;
  const char* Rounds;
  // The same system typed by hand, in this program's alphabet.
  std::vector<std::string> Typed;
};

// Two rows traced: 'C2F<5+F>1F' loses C2, <5 and >1, which leaves F+FF, and the swapped sign makes
// it F-FF; in 'F|F' with Angle 6 the bar becomes 6/2 = 3 turns, hence F+++F. 'dee' and 'Dragon'
// are spelled in another case than in the fixture, so these rows also need a lookup that ignores
// case. Moves has no row because it is refused.
const ByHand kByHand[] = {
    {"Koch", "3", {"--right", "60", "--axiom", "F++F++F", "--rule", "F=F-F++F-F"}},
    {"dee", "4", {"--right", "90", "--axiom", "F", "--rule", "F=F-F+F"}},
    {"Joined", "5", {"--right", "90", "--axiom", "FXY", "--rule", "X=-FX", "--rule", "Y=FFF"}},
    {"About", "3", {"--right", "60", "--axiom", "F+++F", "--rule", "F=F+F"}},
    {"Colours", "0", {"--right", "45", "--axiom", "F-FF"}},
    {"Dragon", "8", {"--right", "90", "--axiom", "FX", "--rule", "X=X-YF-", "--rule", "Y=+FX+Y"}},
    {"Plant", "4",
     {"--right", "22.5", "--axiom", "X", "--rule", "X=F-[[X]+X]+F[+FX]-X", "--rule", "F=FF"}},
    {"Seventh", "4", {"--right", "51.42857142857143", "--axiom", "F", "--rule", "F=F-F"}},
};

TEST(CollectionRender, EachEntryDrawsAsTheSameSystemTypedByHand) {
  const TempDir dir;
  const std::string collection = dir.Write("fixture.l", kFixture);
  for (const ByHand& row : kByHand) {
    SCOPED_TRACE(row.Entry);
    // The row's rounds take the place of the entry's own count: Koch would open at 8 and is drawn
    // at 3, as in the run typed by hand.
    const RunResult fromFile =
        RunRender(dir, {"--ahead", "3", "--lsystem", collection, "--entry", row.Entry,
                        "--iterations", row.Rounds, "run", "-o", dir.File("file.png")});
    std::vector<std::string> typed = {"--ahead", "3"};
    typed.insert(typed.end(), row.Typed.begin(), row.Typed.end());
    typed.insert(typed.end(), {"--iterations", row.Rounds, "run", "-o", dir.File("hand.png")});
    const RunResult byHand = RunRender(dir, typed);
    // Both runs must succeed before they are compared: two that failed alike could agree in their
    // output and prove nothing.
    ASSERT_EQ(fromFile.Status, 0) << fromFile.Err;
    ASSERT_EQ(byHand.Status, 0) << byHand.Err;
    EXPECT_EQ(fromFile.Out, byHand.Out);
    EXPECT_EQ(ReadAll(dir.File("file.png")), ReadAll(dir.File("hand.png")));
    // Something was drawn: the turtle left the centre or turned.
    EXPECT_NE(fromFile.Out, "X=  0\nY=  0\nD=  0\nПеро опущено\n\n");
  }
}

TEST(CollectionRender, ListsEveryEntryWithItsShortLine) {
  const TempDir dir;
  const std::string collection = dir.Write("fixture.l", kFixture);
  const RunResult listed = RunRender(dir, {"--list-entries", collection});
  EXPECT_EQ(listed.Status, 0);
  EXPECT_EQ(listed.Err, "");
  // Names keep the file's spelling and order, and the refused entry takes a line without failing
  // the listing. Koch comes to 7 * 4^n commands after n rounds, 458 752 at 8 and 1 835 008 at 9.
  // Length is not what holds Joined and Colours at 20: Joined is then 45 commands long, and
  // Colours has no rule to grow by.
  EXPECT_EQ(listed.Out,
            "Koch\tdraws, 8 rounds\n"
            // 2 * 3^11 - 1 commands; at 12 rounds 2 * 3^12 - 1 = 1 062 881.
            "Dee\tdraws, 11 rounds\n"
            "Joined\tdraws, 20 rounds\n"
            // 2^19 + 1 commands: F+++F with each F 2^18 - 1 long.
            "About\tdraws, 17 rounds\n"
            "Colours\tdraws, 20 rounds\n"
            "dragon\tdraws, 17 rounds\n"
            "Plant\tdraws, 8 rounds\n"
            "Seventh\tdraws, 18 rounds\n"
            "Moves\trefused: uses G, a move without drawing, which this turtle does not make\n");
}

// An entry opens at its own round count with its angle and no step, and
// --save-lsystem keeps it as a system file.
TEST(CollectionRender, SavesTheEntryAsASystemFile) {
  const TempDir dir;
  const std::string collection = dir.Write("fixture.l", kFixture);
  const RunResult saved = RunRender(
      dir, {"--lsystem", collection, "--entry", "koch", "--save-lsystem", dir.File("koch.lsys")});
  ASSERT_EQ(saved.Status, 0) << saved.Err;
  // The saved text is the converted system, signs swapped, and not the entry's own. The step's
  // line has nothing after its space because no --ahead was given.
  EXPECT_EQ(ReadAll(dir.File("koch.lsys")),
            "axiom F++F++F\nrule F=F-F++F-F\niterations 8\nahead \nright 60\n");
  // One entry alone needs no --entry.
  const std::string single = dir.Write("one.l", "Only {\nAngle 4\nAxiom F\nF=F+F\n}\n");
  // --ahead, given before the file is loaded, survives the loading because an entry brings no
  // step; --iterations puts 2 in place of the entry's own count.
  const RunResult one = RunRender(dir, {"--ahead", "2", "--lsystem", single, "--iterations", "2",
                                        "--save-lsystem", dir.File("one.lsys")});
  ASSERT_EQ(one.Status, 0) << one.Err;
  EXPECT_EQ(ReadAll(dir.File("one.lsys")),
            "axiom F\nrule F=F-F\niterations 2\nahead 2\nright 90\n");
}

// One failing command line. InDir fills in {dir} in Args and Err, while Bytes goes to the file as
// it stands.
struct Failing {
  const char* Exercises;
  std::string Bytes;  // the collection's, at {dir}/c.l
  std::vector<std::string> Args;
  int Status;
  std::string Err;  // after "cherepakha-render: ", with {dir}
};

// Status 1 goes with a file that cannot be read, parsed or drawn, 2 with a command line that
// cannot be carried out as given. An unclosed entry is reported at the line that opens it, 4 for
// B, and a refused one at the line of the command refused, 6 for the G in Koch3's rule. The file
// x.lsys is never created, so the misplaced --entry must be found before that file is read.
const Failing kFailing[] = {
    {"a missing file", "", {"--lsystem", "{dir}/missing.l", "run"}, 1,
     "cannot read '{dir}/missing.l': No such file or directory"},
    {"a file without entries", "; nothing\n", {"--lsystem", "{dir}/c.l", "run"}, 1,
     "'{dir}/c.l': no entries: an entry starts with 'Name {'"},
    {"an unterminated entry", "A {\nAxiom F\n}\nB {\nAxiom F\n", {"--lsystem", "{dir}/c.l"}, 1,
     "'{dir}/c.l': line 4: the entry 'B' has no '}'"},
    {"a rule without '='", "A {\nAngle 4\nF+F\n}\n", {"--list-entries", "{dir}/c.l"}, 1,
     "'{dir}/c.l': line 3: a rule without '=': a line of an entry is 'Axiom s', 'Angle N' or "
     "'c=s'"},
    {"a refused entry", "A {\n}\nKoch3 {\nAngle 4\nAxiom F\nF=F+G\n}\n",
     {"--lsystem", "{dir}/c.l", "--entry", "Koch3", "run"}, 1,
     "'{dir}/c.l': the entry 'Koch3' uses G, a move without drawing, which this turtle does not "
     "make (line 6)"},
    {"a name that is not there", "A {\nAngle 4\nAxiom F\n}\n",
     {"--lsystem", "{dir}/c.l", "--entry", "B", "run"}, 2, "'{dir}/c.l': no entry 'B'"},
    {"several entries and no --entry", "A {\n}\nB {\n}\n", {"--lsystem", "{dir}/c.l", "run"}, 2,
     "'{dir}/c.l' holds 2 entries: choose one with '--entry NAME' ('--list-entries' lists them)"},
    {"--entry after a system file", "", {"--lsystem", "{dir}/x.lsys", "--entry", "A"}, 2,
     "'--entry' must follow a '--lsystem' of a '.l' file with no action between"},
    {"--entry after an action", "A {\n}\n", {"--lsystem", "{dir}/c.l", "run", "--entry", "A"}, 2,
     "'--entry' must follow a '--lsystem' of a '.l' file with no action between"},
    {"--iterations twice", "A {\n}\n",
     {"--lsystem", "{dir}/c.l", "--iterations", "1", "--iterations", "2"}, 2,
     "'--iterations' given twice for one '--lsystem'"},
    {"--list-entries with an action", "A {\n}\n", {"--list-entries", "{dir}/c.l", "run"}, 2,
     "'--list-entries' lists a file and does nothing else: no action or output with it"},
};

// The search starts again at the place just replaced, so the folder's path must not contain {dir}
// itself.
std::string InDir(std::string text, const TempDir& dir) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    text.replace(at, 5, dir.Path());
  }
  return text;
}

TEST(CollectionRender, FailuresSayWhyWithTheLineAndWriteNothing) {
  for (const Failing& row : kFailing) {
    SCOPED_TRACE(row.Exercises);
    // A new folder for each row, so a picture found at the end can only come from that row's run.
    const TempDir dir;
    dir.Write("c.l", row.Bytes);
    std::vector<std::string> args;
    for (const std::string& arg : row.Args) args.push_back(InDir(arg, dir));
    // The other rows ask for a picture, which gives the last check something to look for. With
    // --list-entries an -o would itself be an error and could hide the one under test.
    if (args.front() != "--list-entries") args.insert(args.end(), {"-o", dir.File("out.png")});
    const RunResult result = RunRender(dir, args);
    EXPECT_EQ(result.Status, row.Status);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "cherepakha-render: " + InDir(row.Err, dir) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
  }
}

}  // namespace
}  // namespace cherepakha

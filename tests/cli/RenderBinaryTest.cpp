// Runs the built cherepakha-render as outside tools do and checks what it
// prints, its exit status and the image it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LicenceNotice.h"
#include "RenderProcess.h"
#include "TempDir.h"
#include "TestImage.h"

namespace cherepakha {
namespace {

// Replaces every "{dir}" in `text` with the directory's path.
std::string InDir(std::string text, const TempDir& dir) {
  // The text is a copy, so the table row it came from keeps its "{dir}" for the next use. With the
  // directory "/tmp/a", "{dir}/square.txt" becomes "/tmp/a/square.txt".
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    // 5 is the length of "{dir}"; the two must change together.
    text.replace(at, 5, dir.Path());
  }
  return text;
}

// One run of the program. In the rows, status 0 comes with an empty error stream, 1 with reports
// on it beside the normal panels, and 2 with a message and no panels at all, because nothing was
// carried out.
struct BinaryCase {
  const char* Exercises;
  std::vector<std::string> Args;  // "{dir}" stands for the test's directory
  std::string Input;              // standard input
  int Status;
  std::string Out;
  std::string Err;
};

// Numbers are right-aligned to three places and grow beyond that: "X=  0", "X= 10", "D=-270". The
// fifth line, empty here, holds the activity or a refusal. Each '+' lowers D by the angle and D is
// not wrapped: "F+F+F+F" at 90 has three, giving -270, and two runs give -540. The loop row goes
// 10 forward and turns 90 three times: (10, 0), (10, -10), (0, -10), which leaves Y=-10 and
// D=-270.
constexpr const char* kStartPanels = "X=  0\nY=  0\nD=  0\nПеро опущено\n\n";

// Every row also asks for an image, which must exist exactly when the exit
// status is 0 or 1.
const BinaryCase kBinaryCases[] = {
    {"start-up with no actions", {}, "", 0, kStartPanels, ""},
    {"the square",
     {"--ahead", "10", "--right", "90", "--algo", "F+F+F+F", "run"},
     "",
     0,
     "X=  0\nY=  0\nD=-270\nПеро опущено\n\n",
     ""},
    {"forward with an empty field",
     {"forward"},
     "",
     0,
     "X=  0\nY=  0\nD=  0\nПеро опущено\nНе могу идти вперед\n",
     ""},
    {"right and clear are their buttons",
     {"--right", "45", "right", "--ahead", "1e400", "clear", "right", "right"},
     "",
     0,
     "X=  0\nY=  0\nD=-90\nПеро опущено\n\n",
     ""},
    {"loop is its button",
     {"--ahead", "10", "--right", "90", "--loop", "3", "loop"},
     "",
     0,
     "X=  0\nY=-10\nD=-270\nПеро опущено\n\n",
     ""},
    {"an overflow is reported and later actions still run",
     {"--ahead", "1e400", "forward", "--ahead", "5", "forward"},
     "",
     1,
     "X=  5\nY=  0\nD=  0\nПеро опущено\n\n",
     "Floating point overflow.\n"},
    {"reports one per line in order, the activity left standing",
     {"--ahead", "1e300", "forward", "--right", "1e400", "right"},
     "",
     1,
     "X=  0\nY=  0\nD=  0\nПеро опущено\nИду вперед\n",
     "Invalid floating point operation.\nFloating point overflow.\n"},
    {"commands from a file",
     {"--ahead", "10", "--right", "90", "--algo-file", "{dir}/square.txt", "run"},
     "",
     0,
     "X=  0\nY=  0\nD=-270\nПеро опущено\n\n",
     ""},
    {"a command file run twice is read twice",
     {"--ahead", "10", "--right", "90", "--algo-file", "{dir}/square.txt", "run", "run"},
     "",
     0,
     "X=  0\nY=  0\nD=-540\nПеро опущено\n\n",
     ""},
    {"a folder as the command file",
     {"--algo-file", "{dir}", "run"},
     "",
     2,
     "",
     "cherepakha-render: cannot read '{dir}': Is a directory\n"},
    {"commands from standard input",
     {"--ahead", "10", "--right", "90", "--algo-file", "-", "run"},
     "F-F-F-F\n",
     0,
     "X=  0\nY=  0\nD=270\nПеро опущено\n\n",
     ""},
    {"a later --algo replaces the file's text",
     {"--ahead", "10", "--right", "90", "--algo-file", "{dir}/square.txt", "--algo", "F", "run"},
     "",
     0,
     "X= 10\nY=  0\nD=  0\nПеро опущено\n\n",
     ""},
    {"UTF-8 in the command field is skipped byte by byte",
     {"--ahead", "10", "--right", "90", "--algo", "F+Ж+Вперед", "run"},
     "",
     0,
     "X= 10\nY=  0\nD=-180\nПеро опущено\n\n",
     ""},
    {"--client 0x0 is accepted", {"--client", "0x0", "clear"}, "", 0, kStartPanels, ""},
    {"an L-system typed into the command field",
     {"--ahead", "10", "--right", "90", "--axiom", "F+F+F+F", "run"},
     "",
     0,
     "X=  0\nY=  0\nD=-270\nПеро опущено\n\n",
     ""},

    {"a fit centres the square: from (-180, 180) with the step 359 inside margins of 20",
     {"--right", "90", "--algo-file", "{dir}/square.txt", "--fit", "--margin", "20", "run"},
     "",
     0,
     "X=-180\nY=180\nD=-270\nПеро опущено\n\n",
     ""},
    {"a fit without an angle is refused in words, and the render goes on",
     {"--algo", "F", "--fit", "--ahead", "3", "forward"},
     "",
     1,
     "X=  3\nY=  0\nD=  0\nПеро опущено\n\n",
     "Чтобы подобрать шаг, в поле «Вправо» нужен угол.\n"},
    {"a fit of nothing that moves is refused",
     {"--right", "90", "--algo", "+-", "--fit"},
     "",
     1,
     kStartPanels,
     "Рисунок помещается с любым шагом: черепаха не сдвигается.\n"},
    {"a margin that leaves no room",
     {"--fit", "--margin", "200"},
     "",
     2,
     "",
     "cherepakha-render: '--margin' wants a whole number of pixels from 0 to 199, not '200'\n"},
    {"a negative margin",
     {"--margin=-1", "--fit"},
     "",
     2,
     "",
     "cherepakha-render: '--margin' wants a whole number of pixels from 0 to 199, not '-1'\n"},
    {"a margin that is not a whole number",
     {"--margin", "8px", "--fit"},
     "",
     2,
     "",
     "cherepakha-render: '--margin' wants a whole number of pixels from 0 to 199, not '8px'\n"},
    {"a fit takes no value",
     {"--right", "90", "--algo", "F", "--fit=10"},
     "",
     2,
     "",
     "cherepakha-render: '--fit' takes no value\n"},

    {"an unknown action",
     {"forward", "jump"},
     "",
     2,
     "",
     "cherepakha-render: unknown action 'jump'\n"},
    {"an unknown option",
     {"--colour", "red"},
     "",
     2,
     "",
     "cherepakha-render: unknown option '--colour'\n"},
    {"a missing value",
     {"forward", "--ahead"},
     "",
     2,
     "",
     "cherepakha-render: '--ahead' needs a value\n"},
    {"a negative client size",
     {"--client", "-1x5"},
     "",
     2,
     "",
     "cherepakha-render: '--client' wants WxH, each from 0 to 1000000, not '-1x5'\n"},
    {"a client size past the limit",
     {"--client", "1000001x1"},
     "",
     2,
     "",
     "cherepakha-render: '--client' wants WxH, each from 0 to 1000000, not '1000001x1'\n"},
    {"a usage error after actions that would report: nothing runs",
     {"--ahead", "1e400", "forward", "bogus"},
     "",
     2,
     "",
     "cherepakha-render: unknown action 'bogus'\n"},
    {"a rule without '='",
     {"--ahead", "1", "forward", "--axiom", "F", "--rule", "F"},
     "",
     2,
     "",
     "cherepakha-render: '--rule' wants S=TEXT with S one byte: 'F' has no '='\n"},
    {"a number of rounds that is not a whole number",
     {"--axiom", "F", "--iterations", "1.5", "run"},
     "",
     2,
     "",
     "cherepakha-render: '--iterations' wants a whole number from 0 to 100000, not '1.5'\n"},
    {"a system file types its system, step and angle where it stands",
     {"--right", "45", "--lsystem", "{dir}/square.lsys", "run"},
     "",
     0,
     "X=  0\nY=  0\nD=-270\nПеро опущено\n\n",
     ""},
    {"a system file from standard input",
     {"--lsystem", "-", "--ahead", "10", "run"},
     "axiom F\nrule F=F+F+F+F\niterations 1\nright 90\n",
     0,
     "X=  0\nY=  0\nD=-270\nПеро опущено\n\n",
     ""},
    {"a bad system file names itself and the line",
     {"--lsystem", "{dir}/square.txt", "run"},
     "",
     2,
     "",
     "cherepakha-render: '{dir}/square.txt': Строка 1: нужно «axiom …», «rule …», «iterations …», "
     "«ahead …» или «right …»\n"},
    {"saving a system needs one in the command field",
     {"--axiom", "F", "--algo", "F", "--save-lsystem", "{dir}/out.lsys"},
     "",
     2,
     "",
     "cherepakha-render: '--save-lsystem' needs an L-system in the command field (--axiom or "
     "--lsystem)\n"},
    {"a step that a system file cannot hold",
     {"--axiom", "F", "--ahead", "1\n", "--save-lsystem", "{dir}/out.lsys"},
     "",
     2,
     "",
     "cherepakha-render: cannot write '{dir}/out.lsys': Шаг: значение с переводом строки не "
     "записать в файл системы\n"},
    {"an unreadable command file",
     {"--algo-file", "{dir}/missing.txt", "run"},
     "",
     2,
     "",
     "cherepakha-render: cannot read '{dir}/missing.txt': No such file or directory\n"},
};

// Starts the program once per row and compares all it leaves behind: status, both streams and the
// image.
TEST(RenderBinary, PrintsPanelsReportsAndStatus) {
  for (const BinaryCase& row : kBinaryCases) {
    SCOPED_TRACE(row.Exercises);
    // A new directory for each row. An image left by an earlier row would make the existence check
    // below pass or fail for the wrong reason.
    const TempDir dir;
    dir.Write("square.txt", "F+F+F+F\n");
    // One round turns the axiom F into "F+F+F+F", the same square as in the command file. The
    // angle in this file replaces the 45 typed before it in one row: three turns of 90 give the
    // expected -270, where 45 would give -135.
    dir.Write("square.lsys", "ahead 10\naxiom F\nrule F=F+F+F+F\niterations 1\nright 90\n");
    // The image option goes first, where no row's arguments can take it as a value.
    const std::string image = dir.File("out.png");
    std::vector<std::string> args = {"-o", image};
    for (const std::string& arg : row.Args) args.push_back(InDir(arg, dir));

    // Standard input is supplied for every row, empty where the row does not read it.
    const RunResult result = RunRender(dir, args, RunOptions().WithInput(row.Input));
    // Non-fatal checks, so a failing row shows its status, output and errors together; the error
    // text often explains a wrong status.
    EXPECT_EQ(result.Status, row.Status);
    EXPECT_EQ(result.Out, row.Out);
    // The messages name files by full path, so the expected text needs the same replacement as the
    // arguments.
    EXPECT_EQ(result.Err, InDir(row.Err, dir));
    EXPECT_EQ(std::filesystem::exists(image), row.Status != 2);
  }
}

// What --save-lsystem writes is what the writer gives for the command field's
// system and the step and angle texts, and opens again as the same drawing.
TEST(RenderBinary, SavedSystemFileReadsBackAsTheSameDrawing) {
  // Both runs share this directory, as the second reads the file the first one saved.
  const TempDir dir;
  // The number of F doubles with each round, so 10 rounds draw 1024 steps: enough turns for a
  // changed rule, step or angle to show in the picture.
  const RunResult saved =
      RunRender(dir, {"--ahead", "2", "--right", "90", "--axiom", "FX", "--rule", "X=X+YF+",
                      "--rule", "Y=-FX-Y", "--iterations", "10", "--save-lsystem",
                      dir.File("dragon.lsys"), "run", "-o", dir.File("first.png")});
  // Fatal, since the files compared below exist only if this run went well.
  ASSERT_EQ(saved.Status, 0) << saved.Err;
  // The step and angle come last in the file although they were typed first, so the order is the
  // writer's own and not that of the arguments.
  EXPECT_EQ(ReadAll(dir.File("dragon.lsys")),
            "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 10\nahead 2\nright 90\n");
  // No step or angle is given here; both have to come from the file, or the drawing would differ.
  const RunResult again =
      RunRender(dir, {"--lsystem", dir.File("dragon.lsys"), "run", "-o", dir.File("again.png"),
                      "--save-lsystem", dir.File("again.lsys")});
  ASSERT_EQ(again.Status, 0) << again.Err;
  // The panels hold the final position and heading, so equal output means the turtle ended at the
  // same place, turned the same way.
  EXPECT_EQ(again.Out, saved.Out);
  // Compared byte for byte, which relies on the same picture giving the same PNG bytes. The plain
  // truth check keeps binary data out of the log when it fails.
  EXPECT_TRUE(ReadAll(dir.File("again.png")) == ReadAll(dir.File("first.png")));
  // Saving a system that was just read gives the same file, so repeated opening and saving does
  // not drift.
  EXPECT_EQ(ReadAll(dir.File("again.lsys")), ReadAll(dir.File("dragon.lsys")));
}

// The parent directories are missing and the program is expected not to create them. The arguments
// themselves are valid and "forward" could run, yet the status is 2 and no panels are printed.
TEST(RenderBinary, UnwritableOutputIsAUsageError) {
  const TempDir dir;
  const std::string image = dir.File("no/such/dir/out.png");
  const RunResult result = RunRender(dir, {"forward", "-o", image});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err,
            "cherepakha-render: cannot write '" + image + "': No such file or directory\n");
}

// Checks a small square pixel by pixel and then the count over the whole surface, which catches
// stray pixels outside the window. A side of 10 steps adds 10 pixels, as its end point belongs to
// the next side, so the square has 4 * 10 = 40. The outline has 400 in the top row and 399 more in
// the left column, the shared corner being counted once.
TEST(RenderBinary, DrawsTheSquare) {
  const TempDir dir;
  const std::string image = dir.File("square.png");
  const RunResult result =
      RunRender(dir, {"--ahead", "10", "--right", "90", "--algo", "F+F+F+F", "run", "-o", image});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::optional<TestImage> picture = ReadTestImage(image);
  // Fatal, because the checks below dereference the picture.
  ASSERT_TRUE(picture.has_value());
  // The surface is 400 by 400 even though the default client size is 553x479; the client size does
  // not set the size of the image.
  EXPECT_EQ(picture->Width, 400u);
  EXPECT_EQ(picture->Height, 400u);
  // Pixels (199..211, 199..211): the square from (200, 200) right, down, left
  // and up again, with a white margin to show that nothing spills over.
  EXPECT_EQ(AsciiGrid(*picture, 199, 199, 211, 211),
            ".............\n"
            ".###########.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".###########.\n"
            ".............\n");
  // The square and the start-up outline along the top row and left column.
  EXPECT_EQ(CountBlack(*picture), 40 + 400 + 399);
}

// A client size of 0x0 draws no start-up outline, so the black pixels are those of the square
// alone. Margins of 20 leave 400 - 2 * 20 = 360 columns, numbers 20 to 379, and from the first to
// the last of them is a step of 359.
TEST(RenderBinary, AFittedSquareKeepsTheMarginWhite) {
  const TempDir dir;
  const std::string image = dir.File("square.png");
  const RunResult result =
      RunRender(dir, {"--client", "0x0", "--right", "90", "--algo", "F+F+F+F", "--fit",
                      "--margin", "20", "run", "-o", image});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::optional<TestImage> picture = ReadTestImage(image);
  ASSERT_TRUE(picture.has_value());
  // The step 359 from column and row 20: the square's sides on columns and
  // rows 20 and 379, with 20 white pixels beyond them on every side.
  EXPECT_EQ(CountBlack(*picture), 4 * 359);
  // A window of five by five centred on the top left corner at (20, 20): two white rows and
  // columns, then the corner with the start of its two sides.
  EXPECT_EQ(AsciiGrid(*picture, 18, 18, 22, 22),
            ".....\n"
            ".....\n"
            "..###\n"
            "..#..\n"
            "..#..\n");
  // The same around the opposite corner at (379, 379). Together the two windows pin both the place
  // and the size of the square; a step of 358 or 360 would move this corner.
  EXPECT_EQ(AsciiGrid(*picture, 377, 377, 381, 381),
            "..#..\n"
            "..#..\n"
            "###..\n"
            ".....\n"
            ".....\n");
}

// The outline runs along the inner edge of the client rectangle and is cut off at the 400 by 400
// surface. For 10x3 the count is 2 * (10 + 3) - 4 = 22, the four corners being counted once. At
// 400x400 all four edges fit, giving 4 * 399; anything larger loses its right and bottom edges and
// keeps 400 + 399.
TEST(RenderBinary, StartUpOutlinesTheClientRectangle) {
  const struct {
    std::vector<std::string> Client;
    int Black;            // black pixels on the whole surface
    std::string Corners;  // (0,0), (399,0), (0,399), (399,399), (1,1)
  } rows[] = {
      {{}, 400 + 399, "###.."},  // 553x479: right and bottom edges fall off the surface
      {{"--client", "553x479"}, 400 + 399, "###.."},
      {{"--client", "0x0"}, 0, "....."},  // a minimised window outlines nothing
      {{"--client", "1x1"}, 1, "#...."},
      {{"--client", "10x3"}, 22, "#...."},
      {{"--client", "400x400"}, 4 * 399, "####."},
      {{"--client", "1000000x1000000"}, 400 + 399, "###.."},  // clipped to the surface
  };
  for (const auto& row : rows) {
    // The row without arguments is named first, because it has no second element to read; in the
    // others that element is the size.
    SCOPED_TRACE(row.Client.empty() ? "default" : row.Client[1]);
    const TempDir dir;
    // The row is constant, so its arguments are copied before the output option is added.
    std::vector<std::string> args = row.Client;
    args.insert(args.end(), {"-o", dir.File("out.png")});
    const RunResult result = RunRender(dir, args);
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::optional<TestImage> picture = ReadTestImage(dir.File("out.png"));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(CountBlack(*picture), row.Black);
    // AsciiGrid ends each row with a newline, so five windows of one pixel give text such as
    // "#\n#\n#\n.\n.\n".
    const std::string corners =
        AsciiGrid(*picture, 0, 0, 0, 0) + AsciiGrid(*picture, 399, 0, 399, 0) +
        AsciiGrid(*picture, 0, 399, 0, 399) + AsciiGrid(*picture, 399, 399, 399, 399) +
        AsciiGrid(*picture, 1, 1, 1, 1);
    std::string shown;
    for (const char c : corners) {
      // Dropping the newlines leaves one character per probed pixel, "###.." for the default size,
      // which can be compared with the table.
      if (c != '\n') shown += c;
    }
    EXPECT_EQ(shown, row.Corners);
  }
}

TEST(RenderBinary, ClearUsesTheClientSize) {
  // A clear whitens only the client rectangle: after a 10x10 one the line at
  // the centre survives it.
  const struct {
    std::vector<std::string> Client;
    // A line of 6 steps from (200, 200) blackens columns 200 to 205 and leaves its end point at
    // 206 white, so the eight pixels read ".######." when the line survives.
    std::string CentreRow;  // pixels (199..206, 200)
  } rows[] = {
      {{"--client", "10x10"}, ".######.\n"},
      {{}, "........\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Client.empty() ? "default" : row.Client[1]);
    const TempDir dir;
    std::vector<std::string> args = row.Client;
    // The line has to be drawn before the clear, or there would be nothing for the clear to remove
    // or to spare.
    args.insert(args.end(), {"--ahead", "6", "forward", "clear", "-o", dir.File("out.png")});
    const RunResult result = RunRender(dir, args);
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The panels return to their start-up text in both rows: the clear resets the turtle whatever
    // the client size, and only the whitened area depends on it.
    EXPECT_EQ(result.Out, kStartPanels);
    const std::optional<TestImage> picture = ReadTestImage(dir.File("out.png"));
    ASSERT_TRUE(picture.has_value());
    // First and last row are both 200, so the grid is the single line of text the table expects.
    EXPECT_EQ(AsciiGrid(*picture, 199, 200, 206, 200), row.CentreRow);
  }
}

// Both options print to standard output, exit with 0 and leave the error stream empty, so their
// text can be piped like any other output.
TEST(RenderBinary, HelpAndVersion) {
  const TempDir dir;
  const RunResult version = RunRender(dir, {"--version"});
  EXPECT_EQ(version.Status, 0);
  // The sum starts from a std::string because two plain C strings cannot be added. PROJECT_VERSION
  // has to be defined for this test with the same value as for the program.
  EXPECT_EQ(version.Out, std::string("cherepakha-render ") + PROJECT_VERSION + "\n" +
                             std::string(kLicenceNotice) + "\n");
  EXPECT_EQ(version.Err, "");

  // The parsing ends at "--help", so "bogus" is not refused and the "-o" after it is not reached.
  // Put before "--help", an unknown word would be an error.
  const RunResult help = RunRender(dir, {"forward", "--help", "bogus", "-o", dir.File("x.png")});
  EXPECT_EQ(help.Status, 0);
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the words.
  EXPECT_EQ(help.Out.rfind("Usage: cherepakha-render", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("0 to 1000000"), std::string::npos);
  EXPECT_EQ(help.Err, "");
  // The output path is named on the command line, yet no picture may be written for a request that
  // only asks for help.
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
}

// A run without an output path is a normal one: the step of 1 is carried out, the panels show X=
// 1 and the status is 0.
TEST(RenderBinary, WithoutOutputWritesNoImage) {
  const TempDir dir;
  const RunResult result = RunRender(dir, {"--ahead", "1", "forward"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out, "X=  1\nY=  0\nD=  0\nПеро опущено\n\n");
  // Only the captured streams are in the directory.
  int files = 0;
  // Counts the directory's entries whatever their names, so an image written under an unexpected
  // name would be noticed too.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++files;
  // The three are the stream files that come with a run through RunRender; if that helper keeps
  // more or fewer files in the directory, this number has to follow.
  EXPECT_EQ(files, 3);
}

}  // namespace
}  // namespace cherepakha

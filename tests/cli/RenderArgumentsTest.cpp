/*
 * Runs the command-line parser over tables of argument lists and checks the request or the usage
 * error that comes out. Describe flattens a request into one line, so a table row can hold its
 * whole expected outcome as a string. One test compares those lines; the next takes the rows that
 * parsed, turns their requests back into arguments with RequestArguments, parses these again and
 * expects equal requests. The remaining tests build requests by hand to pin the printed arguments,
 * put size texts through ParseClientSize, and look for words in the usage text.
 */
#include "RenderArguments.h"
#include "RequestArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cherepakha {
namespace {

// A request in one line, so that a table row states it whole:
// "render 553x479 -o x.png: ahead=10 run". Texts are shown in brackets so
// that an empty or spaced text is visible.
std::string Describe(const RenderRequest& request) {
  // For help and version the mode is the whole answer. The other fields are left out, so the row
  // "forward --help bogus" expects just "help", whatever the request may hold about "forward".
  if (request.Mode == RenderMode::Help) return "help";
  if (request.Mode == RenderMode::Version) return "version";
  // A list request shows its path and client size but no actions: "--list-entries a.l --client
  // 5x5" gives "list [a.l] 5x5". A missing path and an empty one both read "list []", so this text
  // cannot tell them apart.
  if (request.Mode == RenderMode::ListEntries) {
    return "list [" + request.ListPath.value_or("") + "] " +
           std::to_string(request.Client.Width) + "x" + std::to_string(request.Client.Height);
  }
  std::string text = "render " + std::to_string(request.Client.Width) + "x" +
                     std::to_string(request.Client.Height);
  // A missing PNG path is spelled out because an SVG can be asked for without one: "-o a.SVG
  // --output=b.Svg" reads "no output svg b.Svg:". The parts from here to the colon come in this
  // fixed order, not in the order of the arguments, and a new row has to follow it.
  text += request.OutputPath ? " -o " + *request.OutputPath : " no output";
  if (request.SvgOutputPath) text += " svg " + *request.SvgOutputPath;
  if (request.SaveAlgoPath) text += " --save-algo " + *request.SaveAlgoPath;
  if (request.SaveLSystemPath) text += " --save-lsystem " + *request.SaveLSystemPath;
  // The margin is tested for being set, not for being above zero, so "--margin 0" shows as "margin
  // 0" while a request without the option shows nothing.
  if (request.Margin) text += " margin " + std::to_string(*request.Margin);
  // The colon stands even when no action follows, so an empty command line gives "render 553x479
  // no output:" with nothing after it.
  text += ":";
  // Actions are written in the order the request holds them. That order is part of what the rows
  // check, since a value typed after a button press comes too late for that press.
  for (const Action& action : request.Actions) {
    text += " ";
    // An action is a variant holding one alternative at a time; get_if gives null for the others,
    // so the chain falls through to the branch that matches.
    if (const auto* typed = std::get_if<TypeText>(&action)) {
      // substr(2) drops the two dashes of the option's name, so the option "--ahead" with the
      // value "10" is shown as "ahead=[10]".
      text += std::string(FieldOption(typed->Target).substr(2)) + "=[" + typed->Text + "]";
    } else if (const auto* file = std::get_if<TypeFile>(&action)) {
      // The path is shown as text and nothing is opened here, so "-" simply reads "algo-file=[-]".
      text += "algo-file=[" + file->Path + "]";
    } else if (const auto* systemFile = std::get_if<TypeSystemFile>(&action)) {
      text += "lsystem-file=[" + systemFile->Path + "]";
      // Entry and rounds are set independently and are shown when set, even if empty or zero:
      // "--entry=" gives "entry=[]" and "--iterations=0" gives "rounds=0". Both differ from
      // leaving the option out.
      if (systemFile->Entry) text += " entry=[" + *systemFile->Entry + "]";
      if (systemFile->Rounds) text += " rounds=" + std::to_string(*systemFile->Rounds);
    } else if (const auto* system = std::get_if<TypeLSystem>(&action)) {
      // lsystem=[axiom|S=rule|...|rounds]
      text += "lsystem=[" + system->Expansion.System.Axiom;
      // Rules keep their order. The first '=' after the symbol separates and the rest belongs to
      // the replacement: "--rule G==F" is symbol 'G' with "=F" and shows as "|G==F", while "--rule
      // F=" has an empty replacement and shows as "|F=".
      for (const LSystemRule& rule : system->Expansion.System.Rules) {
        // The symbol is a single char, so it is made into a string of length one first; adding a
        // char straight to a literal would move the pointer instead of joining text.
        text += "|" + std::string(1, rule.Symbol) + "=" + rule.Replacement;
      }
      // The rounds are shown even when no "--iterations" was given; they are then 0, so "--axiom
      // F" alone reads "lsystem=[F|0]".
      text += "|" + std::to_string(system->Expansion.Rounds) + "]";
    } else if (std::holds_alternative<FitDrawing>(action)) {
      text += "fit";
    } else {
      // Whatever reaches this branch is taken to be a button press. If the variant gains an
      // alternative with no branch above, std::get throws std::bad_variant_access here, so the new
      // kind of action cannot slip through with a wrong description.
      text += ButtonWord(std::get<PressButton>(action).Pressed);
    }
  }
  return text;
}

// One command line and its outcome. The arguments are views, which is fine for string literals
// because these live as long as the program; a view of a temporary string would dangle.
struct ParseCase {
  std::vector<std::string_view> Args;
  std::string Expected;  // Describe() of the request, or "error: " and the usage error
};

// Repeats are treated in two ways. For "-o", "--client", "--margin" and the save options the last
// one counts, while a second "--iterations" or "--entry" in one group, or a second rule for a
// symbol, is an error. An option that is not an action leaves an axiom's group open: in "--axiom F
// --iterations 0 --rule F= -o x.png --rule=G==F" the last rule still joins. After "--lsystem",
// "--entry" and "--iterations" are accepted for "a.l" and "B.L" but refused for "a.lsys".
const ParseCase kParseCases[] = {
    {{}, "render 553x479 no output:"},
    {{"--ahead", "10", "--right", "90", "--algo", "F+F+F+F", "run", "-o", "square.png"},
     "render 553x479 -o square.png: ahead=[10] right=[90] algo=[F+F+F+F] run"},
    // Each button word, in an order that is not the enum's.
    {{"run", "clear", "loop", "right", "forward"},
     "render 553x479 no output: run clear loop right forward"},
    {{"--loop", "4", "--algo-file", "cmds.txt", "--algo-file", "-"},
     "render 553x479 no output: loop=[4] algo-file=[cmds.txt] algo-file=[-]"},
    // A value is the next argument whatever it looks like.
    {{"--ahead", "-10"}, "render 553x479 no output: ahead=[-10]"},
    {{"--ahead", "--right"}, "render 553x479 no output: ahead=[--right]"},
    {{"--algo", "forward"}, "render 553x479 no output: algo=[forward]"},
    {{"--algo", ""}, "render 553x479 no output: algo=[]"},
    {{"--algo", " F F\tF "}, "render 553x479 no output: algo=[ F F\tF ]"},
    {{"--ahead", "Вперед"}, "render 553x479 no output: ahead=[Вперед]"},
    // Attached values, including empty ones and ones holding '='.
    {{"--ahead=5", "--right=", "--algo=a=b"},
     "render 553x479 no output: ahead=[5] right=[] algo=[a=b]"},
    {{"--output=x.png", "--client=1x2"}, "render 1x2 -o x.png:"},
    // Options anywhere; the last -o and --client count.
    {{"forward", "-o", "a.png", "right", "--output", "b.png"},
     "render 553x479 -o b.png: forward right"},
    // The ending of -o's name, in any case, decides between the PNG and the
    // SVG; the last -o of each kind counts.
    {{"-o", "a.svg", "forward", "-o", "b.png"}, "render 553x479 -o b.png svg a.svg: forward"},
    {{"-o", "a.SVG", "--output=b.Svg"}, "render 553x479 no output svg b.Svg:"},
    {{"-o", "a.svg", "-o", "b.png", "-o", "c.png"}, "render 553x479 -o c.png svg a.svg:"},
    {{"-o", ".svg"}, "render 553x479 no output svg .svg:"},
    {{"-o", "a.svgz", "-o", "svg", "-o", "a.svg.png"}, "render 553x479 -o a.svg.png:"},
    {{"-o", "picture.svg/"}, "render 553x479 -o picture.svg/:"},
    {{"--client", "10x10", "forward", "--client", "20x30"}, "render 20x30 no output: forward"},
    {{"--client", "0x0"}, "render 0x0 no output:"},
    {{"--client", "1000000x1000000"}, "render 1000000x1000000 no output:"},
    // Help and version end the parsing where they stand.
    {{"-h"}, "help"},
    {{"forward", "--help", "bogus"}, "help"},
    {{"--version", "--help"}, "version"},
    {{"--ahead", "--help"}, "render 553x479 no output: ahead=[--help]"},

    {{"jump"}, "error: unknown action 'jump'"},
    {{"Forward"}, "error: unknown action 'Forward'"},
    {{""}, "error: unknown action ''"},
    {{"a\nb"}, "error: unknown action 'a\\x0ab'"},
    // L-systems: a group from --axiom to the next action, typed in the axiom's place.
    {{"--ahead", "2", "--axiom", "FX", "--rule", "X=X+YF+", "--rule", "Y=-FX-Y", "--iterations",
      "22", "run"},
     "render 553x479 no output: ahead=[2] lsystem=[FX|X=X+YF+|Y=-FX-Y|22] run"},
    {{"--axiom", "F", "--iterations", "0", "--rule", "F=", "-o", "x.png", "--rule=G==F"},
     "render 553x479 -o x.png: lsystem=[F|F=|G==F|0]"},
    {{"--axiom", "", "run"}, "render 553x479 no output: lsystem=[|0] run"},
    {{"--axiom", "F", "--rule", "==", "--rule", "F=F=F"},
     "render 553x479 no output: lsystem=[F|==|F=F=F|0]"},
    {{"--axiom", "X", "--iterations", "100000", "--iterations=7"},
     "error: '--iterations' given twice for one '--axiom'"},
    {{"--axiom", "A", "--iterations", "1", "--axiom", "B", "--iterations", "2", "run"},
     "render 553x479 no output: lsystem=[A|1] lsystem=[B|2] run"},
    {{"--axiom", "A", "--algo", "F", "--axiom", "B"},
     "render 553x479 no output: lsystem=[A|0] algo=[F] lsystem=[B|0]"},
    {{"--save-algo", "a.txt", "--save-algo=b.txt"}, "render 553x479 no output --save-algo b.txt:"},
    // A system file is an action in its place, and closes an --axiom's group.
    {{"--ahead", "1", "--lsystem", "a.lsys", "run", "--lsystem=-", "--save-lsystem", "x",
      "--save-lsystem=b.lsys"},
     "render 553x479 no output --save-lsystem b.lsys: ahead=[1] lsystem-file=[a.lsys] run "
     "lsystem-file=[-]"},
    {{"--axiom", "F", "--lsystem", "a.lsys", "--rule", "F=FF"},
     "error: '--rule' must follow its '--axiom' with no action between"},
    {{"--lsystem"}, "error: '--lsystem' needs a value"},
    // A collection: --entry and --iterations after it, in any order, up to the next action.
    {{"--lsystem", "a.l", "--entry", "Koch", "--iterations", "3", "run"},
     "render 553x479 no output: lsystem-file=[a.l] entry=[Koch] rounds=3 run"},
    {{"--lsystem", "B.L", "--iterations=0", "--ahead", "2", "--lsystem", "c.l", "--entry="},
     "render 553x479 no output: lsystem-file=[B.L] rounds=0 ahead=[2] lsystem-file=[c.l] entry=[]"},
    // An --axiom ends the collection's options: the --iterations is the axiom's.
    {{"--lsystem", "a.l", "--axiom", "F", "--iterations", "2"},
     "render 553x479 no output: lsystem-file=[a.l] lsystem=[F|2]"},
    {{"--lsystem", "a.l", "--entry", "A", "--entry", "B"},
     "error: '--entry' given twice for one '--lsystem'"},
    {{"--lsystem", "a.lsys", "--entry", "A"},
     "error: '--entry' must follow a '--lsystem' of a '.l' file with no action between"},
    {{"--lsystem", "a.lsys", "--iterations", "2"}, "error: '--iterations' without '--axiom'"},
    {{"--lsystem", "a.l", "--iterations", "x"},
     "error: '--iterations' wants a whole number from 0 to 100000, not 'x'"},
    {{"--lsystem", "a.l", "--rule", "F=FF"}, "error: '--rule' without '--axiom'"},
    {{"--axiom", "F", "--lsystem", "a.l", "--iterations", "2"},
     "render 553x479 no output: lsystem=[F|0] lsystem-file=[a.l] rounds=2"},
    {{"--list-entries", "a.l", "--client", "5x5"}, "list [a.l] 5x5"},
    {{"--list-entries", "a.l", "-o", "x.png"},
     "error: '--list-entries' lists a file and does nothing else: no action or output with it"},
    {{"--list-entries", "a.l", "-o", "x.svg"},
     "error: '--list-entries' lists a file and does nothing else: no action or output with it"},
    {{"--iterations", "007", "--axiom", "F"}, "error: '--iterations' without '--axiom'"},
    {{"--rule", "F=FF"}, "error: '--rule' without '--axiom'"},
    {{"--axiom", "F", "run", "--rule", "F=FF"},
     "error: '--rule' must follow its '--axiom' with no action between"},
    {{"--axiom", "F", "--ahead", "1", "--iterations", "3"},
     "error: '--iterations' must follow its '--axiom' with no action between"},
    {{"--axiom", "F", "--rule", "F"},
     "error: '--rule' wants S=TEXT with S one byte: 'F' has no '='"},
    {{"--axiom", "F", "--rule", ""}, "error: '--rule' wants S=TEXT with S one byte: '' has no '='"},
    {{"--axiom", "F", "--rule", "=F"},
     "error: '--rule' wants S=TEXT with S one byte: '=F' has no symbol before '='"},
    {{"--axiom", "F", "--rule", "FF=F"},
     "error: '--rule' wants S=TEXT with S one byte: 'FF' is 2 bytes"},
    {{"--axiom", "F", "--rule", "Ж=F"},
     "error: '--rule' wants S=TEXT with S one byte: 'Ж' is 2 bytes"},
    {{"--axiom", "F", "--rule", "F=1", "--rule", "G=2", "--rule", "F=3"},
     "error: '--rule' gives 'F' a second rule"},
    {{"--axiom", "F", "--rule", "\n=1", "--rule", "\n=2"},
     "error: '--rule' gives '\\x0a' a second rule"},
    {{"--axiom", "F", "--iterations", "-1"},
     "error: '--iterations' wants a whole number from 0 to 100000, not '-1'"},
    {{"--axiom", "F", "--iterations", "100001"},
     "error: '--iterations' wants a whole number from 0 to 100000, not '100001'"},
    {{"--axiom", "F", "--iterations", "99999999999999999999999"},
     "error: '--iterations' wants a whole number from 0 to 100000, not '99999999999999999999999'"},
    {{"--axiom", "F", "--iterations", ""},
     "error: '--iterations' wants a whole number from 0 to 100000, not ''"},
    {{"--axiom", "F", "--iterations", "2.5"},
     "error: '--iterations' wants a whole number from 0 to 100000, not '2.5'"},
    {{"--axiom", "F", "--iterations", " 2"},
     "error: '--iterations' wants a whole number from 0 to 100000, not ' 2'"},
    {{"--axiom"}, "error: '--axiom' needs a value"},

    {{"--bogus"}, "error: unknown option '--bogus'"},
    {{"--bogus=1"}, "error: unknown option '--bogus'"},
    {{"-x"}, "error: unknown option '-x'"},
    {{"-"}, "error: unknown option '-'"},
    {{"-o=x.png"}, "error: unknown option '-o=x.png'"},
    {{"-oout.png"}, "error: unknown option '-oout.png'"},
    {{"--Ahead", "1"}, "error: unknown option '--Ahead'"},
    {{"--ahead"}, "error: '--ahead' needs a value"},
    {{"forward", "--algo-file"}, "error: '--algo-file' needs a value"},
    {{"-o"}, "error: '-o' needs a value"},
    {{"--client"}, "error: '--client' needs a value"},
    {{"--help=yes"}, "error: '--help' takes no value"},
    {{"--client", "5"}, "error: '--client' wants WxH, each from 0 to 1000000, not '5'"},
    {{"--client=-1x5"}, "error: '--client' wants WxH, each from 0 to 1000000, not '-1x5'"},
    // A fit is an action in its place, closing an --axiom's group; the margin
    // an option anywhere, the last one counting.
    {{"--lsystem", "a.lsys", "--fit", "run", "--fit"},
     "render 553x479 no output: lsystem-file=[a.lsys] fit run fit"},
    {{"--margin", "3", "--fit", "--margin=12"}, "render 553x479 no output margin 12: fit"},
    {{"--margin", "0"}, "render 553x479 no output margin 0:"},
    {{"--margin", "199"}, "render 553x479 no output margin 199:"},
    {{"--margin", "0000000000000000000007"}, "render 553x479 no output margin 7:"},
    {{"--axiom", "F", "--fit", "--rule", "F=FF"},
     "error: '--rule' must follow its '--axiom' with no action between"},
    {{"--fit=yes"}, "error: '--fit' takes no value"},
    {{"--fit="}, "error: '--fit' takes no value"},
    {{"--margin"}, "error: '--margin' needs a value"},
    {{"--margin", "200"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not '200'"},
    {{"--margin", "-1"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not '-1'"},
    {{"--margin", ""}, "error: '--margin' wants a whole number of pixels from 0 to 199, not ''"},
    {{"--margin", "2.5"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not '2.5'"},
    {{"--margin", "1e2"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not '1e2'"},
    {{"--margin", " 5"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not ' 5'"},
    {{"--margin", "+5"}, "error: '--margin' wants a whole number of pixels from 0 to 199, not '+5'"},
    {{"--margin", "99999999999999999999999"},
     "error: '--margin' wants a whole number of pixels from 0 to 199, not "
     "'99999999999999999999999'"},
    // An error after valid actions, and one before --help, still stops everything.
    {{"--ahead", "10", "forward", "bogus"}, "error: unknown action 'bogus'"},
    {{"bogus", "--help"}, "error: unknown action 'bogus'"},
};

// Parses every row once and compares a single string, so a row that should fail but parses, or the
// reverse, shows up as a plain text difference.
TEST(RenderArguments, ParsesTable) {
  for (const ParseCase& row : kParseCases) {
    std::string argsShown;
    // The arguments go into the trace, as all rows share the same assertion below and its position
    // alone would not tell which row failed.
    for (const std::string_view arg : row.Args) argsShown += QuoteArgument(arg) + " ";
    SCOPED_TRACE("args: " + argsShown);
    const ParsedArguments parsed = ParseRenderArguments(row.Args);
    // The request is described only when there is no usage error. The "error: " prefix keeps the
    // two outcomes apart in the one expected string.
    const std::string got =
        parsed.UsageError ? "error: " + *parsed.UsageError : Describe(parsed.Request);
    // A non-fatal check, so one wrong row does not hide the rows after it.
    EXPECT_EQ(got, row.Expected);
  }
}

// Every request the table parses, printed back as arguments, parses to the
// same request.
TEST(RenderArguments, PrintedBackParsesToTheSameRequest) {
  for (const ParseCase& row : kParseCases) {
    const ParsedArguments parsed = ParseRenderArguments(row.Args);
    // A row that ends in a usage error has no request worth printing, so it takes no part in the
    // round trip.
    if (parsed.UsageError) continue;
    const std::vector<std::string> printed = RequestArguments(parsed.Request);
    // The views point into the strings of "printed", which therefore has to stay alive and
    // unchanged until the second parse is done.
    const std::vector<std::string_view> views(printed.begin(), printed.end());
    std::string argsShown;
    for (const std::string_view arg : views) argsShown += QuoteArgument(arg) + " ";
    SCOPED_TRACE("printed: " + argsShown);
    const ParsedArguments again = ParseRenderArguments(views);
    // This has to be fatal, because the lines below read the second request. The message
    // dereferences the error only when the check fails, which is when it is set.
    ASSERT_FALSE(again.UsageError) << *again.UsageError;
    // The two descriptions come first because they give a readable difference when the round trip
    // changes something.
    EXPECT_EQ(Describe(again.Request), Describe(parsed.Request));
    // Describe leaves things out, such as all but the mode for help and version, so the requests
    // are also compared with their own equality. A field added to the request but not to Describe
    // can be caught here.
    EXPECT_TRUE(again.Request == parsed.Request);
  }
}

// Pins the exact arguments, which the round trip cannot do: "--ahead=-10" and "--ahead -10" would
// both parse back to the same request.
TEST(RenderArguments, PrintsEachValueAsItsOwnArgument) {
  RenderRequest request;
  // The values are awkward ones. "-10" and "--help" look like options and are taken as values
  // because they follow an option that needs one. The rule for '=' with an empty replacement is
  // written as symbol, separator and nothing, which makes "==".
  request.Actions = {TypeText{Field::Ahead, "-10"}, TypeFile{"--help"},
                     TypeLSystem{{{"FX", {{'X', "X+YF+"}, {'=', ""}}}, 3}}, FitDrawing{},
                     PressButton{Button::Run}};
  // A value beginning with '=' must stand alone after "-o", as the short option takes no attached
  // value: the parse table has "-o=x.png" as an unknown option.
  request.OutputPath = "=.png";
  request.Client = {0, 7};
  // Zero is a margin that is set, so it has to be printed and not dropped as if it were absent.
  request.Margin = 0;
  // Actions come first, in their order, then the output, client size and margin. Inside the system
  // the axiom leads, its rules follow and the rounds close it; a rule printed before its axiom
  // would be refused when parsed.
  const std::vector<std::string> expected = {
      "--ahead", "-10",     "--algo-file", "--help", "--axiom",  "FX",       "--rule",
      "X=X+YF+", "--rule",  "==",          "--iterations", "3",  "--fit",    "run",
      "-o",      "=.png",   "--client",    "0x7",    "--margin", "0"};
  EXPECT_EQ(RequestArguments(request), expected);
  // A request with only its mode set prints as that one option, with no client size or other
  // default beside it.
  RenderRequest help;
  help.Mode = RenderMode::Help;
  EXPECT_EQ(RequestArguments(help), std::vector<std::string>{"--help"});
}

// One size text and its result. The width and height default to 0 so that a refused row can stop
// after "false"; they are compared only when a size was parsed.
struct ClientCase {
  std::string_view Text;
  bool Valid;
  int64_t Width = 0;
  int64_t Height = 0;
};

// A valid text is decimal digits, a lower-case 'x' and decimal digits again, with both numbers
// from 0 to 1000000 inclusive. The limit is on the value and not on the number of digits, which is
// why a long run of zeros before a 1 still gives 1. "0x10x0" fails on its second 'x': it is not
// read as a hexadecimal number.
const ClientCase kClientCases[] = {
    {"553x479", true, 553, 479},
    {"0x0", true, 0, 0},                          // a minimised window
    {"1000000x1000000", true, 1000000, 1000000},  // both at the limit
    {"007x08", true, 7, 8},                       // leading zeros are still decimal
    {"0000000000000000000001x1", true, 1, 1},     // many zeros do not overflow
    {"1000001x1", false},                         // width just past the limit
    {"1x1000001", false},                         // height just past the limit
    {"99999999999999999999999x1", false},         // beyond 64 bits
    {"-1x5", false},
    {"5x-1", false},
    {"+5x5", false},
    {"5X5", false},
    {"5x", false},
    {"x5", false},
    {"x", false},
    {"", false},
    {"5", false},
    {"5x5x5", false},
    {" 5x5", false},
    {"5x5 ", false},
    {"5 x5", false},
    {"0x10x0", false},
    {"5*5", false},
    {"1e3x1", false},
};

TEST(RenderArguments, ParsesClientSizes) {
  for (const ClientCase& row : kClientCases) {
    SCOPED_TRACE("client: " + QuoteArgument(row.Text));
    const std::optional<ClientSize> client = ParseClientSize(row.Text);
    // Fatal on a mismatch, so a row that should have parsed but did not ends the test here.
    // Refused rows pass this check with no size, hence the test before the values are read.
    ASSERT_EQ(client.has_value(), row.Valid);
    if (client) {
      EXPECT_EQ(client->Width, row.Width);
      EXPECT_EQ(client->Height, row.Height);
    }
  }
}

// Looks for each word anywhere in the text, so the usage can be reworded or laid out anew as long
// as the options, limits and examples listed here remain. A changed limit, such as the 199 of the
// margin, has to be changed here too.
TEST(RenderArguments, UsageTellsTheClientRangeAndEveryWord) {
  const std::string usage = UsageText();
  for (const std::string_view word :
       {"--ahead",      "--right",     "--loop",      "--algo",    "--algo-file", "forward",
        "right",        "loop",        "clear",       "run",       "--output",    "--client",
        "0 to 1000000", "553x479",     "0x0",         "--version", "--axiom",     "--rule",
        "--iterations", "0 to 100000", "--save-algo", "--axiom FX", "--lsystem", "--save-lsystem",
        "axiom FX",     "rule X=X+YF+", "iterations 30", "ahead 0.01", "right 90",
        "--fit",        "--margin",     "0 to 199",      "2 %"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  // The text brings its own final newline, so a caller need not add one.
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace cherepakha

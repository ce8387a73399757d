#pragma once

// The renderer's command line: its options as a request, and the usage
// errors of a command line that does not parse.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Form.h"
#include "LSystem.h"

namespace cherepakha {

// The window's client size when nothing else is asked for: the designed
// window less its frame.
inline constexpr ClientSize kDefaultClient = kDesignedClient;
// The largest width or height --client accepts.
inline constexpr int64_t kMaxClientSide = 1000000;
// The widest margin --margin accepts: one that leaves two pixels between
// the margins on the 400 x 400 surface.
inline constexpr int64_t kMaxFitMargin = (kSurfaceSize - 1) / 2;

// The edit fields an action can type into.
enum class Field { Ahead, Right, Loop, Algo };

// Replaces a field's text with `Text`.
struct TypeText {
  Field Target = Field::Ahead;
  std::string Text;
  bool operator==(const TypeText&) const = default;
};

// Replaces the command field's text with a file's bytes; "-" is standard input.
struct TypeFile {
  std::string Path;
  bool operator==(const TypeFile&) const = default;
};

// Replaces the command field's content with an L-system's expansion, which is
// walked when the field is run or saved and never held as text.
struct TypeLSystem {
  LSystemExpansion Expansion;
  bool operator==(const TypeLSystem&) const = default;
};

// Types what a system file holds: its L-system into the command field, as
// --axiom, --rule and --iterations would, and its "ahead" and "right" texts,
// when it has them, into the step and angle fields. A path ending in ".l"
// (IsCollectionFileName) is a collection instead: its entry `Entry` (which
// may be left out when the file holds one), converted, types its system and
// its angle, at `Rounds` when given, else at its opening round count.
struct TypeSystemFile {
  std::string Path;
  std::optional<std::string> Entry = {};  // --entry, for a collection
  std::optional<uint32_t> Rounds = {};    // --iterations after a collection
  bool operator==(const TypeSystemFile&) const = default;
};

struct PressButton {
  Button Pressed = Button::Forward;
  bool operator==(const PressButton&) const = default;
};

// "Подобрать шаг" with "По центру", then OK, as the window's L-system dialog
// does it: the largest step and the start that put the command field's
// drawing, at the angle field's value and the turtle's heading, on the
// surface, centred within the margin; the step is typed into the step field
// and the turtle set down at the start without drawing.
struct FitDrawing {
  bool operator==(const FitDrawing&) const = default;
};

// One action of the command line, in the order given.
using Action =
    std::variant<TypeText, TypeFile, TypeLSystem, TypeSystemFile, PressButton, FitDrawing>;

// ListEntries prints the entries of the collection ListPath and renders
// nothing.
enum class RenderMode { Render, Help, Version, ListEntries };

// What the command line asks for.
struct RenderRequest {
  RenderMode Mode = RenderMode::Render;
  std::vector<Action> Actions;
  std::optional<std::string> OutputPath;       // -o: the PNG picture
  std::optional<std::string> SvgOutputPath;    // -o NAME.svg: the SVG picture
  std::optional<std::string> SaveAlgoPath;     // --save-algo
  std::optional<std::string> SaveLSystemPath;  // --save-lsystem
  std::optional<std::string> ListPath;         // --list-entries
  ClientSize Client = kDefaultClient;
  // --margin: the pixels --fit keeps free; nothing for the default
  // (kSurfaceFitMargin).
  std::optional<int64_t> Margin;
  bool operator==(const RenderRequest&) const = default;
};

// Either a request or, when the arguments are unusable, the one-line reason.
struct ParsedArguments {
  RenderRequest Request;
  std::optional<std::string> UsageError;
};

// Parses the arguments after the program name. Nothing is opened or read
// here. The first -h/--help or --version ends the parsing, so the arguments
// after it are not looked at. A value-taking option takes the next argument
// whatever it looks like ("--ahead -10" types "-10"); long options also take
// "--name=VALUE". A later -o, --save-algo, --save-lsystem, --client or
// --margin replaces an earlier one; for -o, an earlier one of the same kind:
// a name ending in ".svg" in any case asks for the SVG picture, any other
// for the PNG, so one run can write both. An --axiom and the --rule and
// --iterations options after it, up to the next action, make one
// TypeLSystem action in the --axiom's place; likewise the --entry and
// --iterations options after a --lsystem of a collection complete its
// TypeSystemFile. --list-entries asks for no other action or output file.
ParsedArguments ParseRenderArguments(std::span<const std::string_view> args);

// The word that presses `button` ("forward") and the option that types into
// `field` ("--ahead").
std::string_view ButtonWord(Button button);
std::string_view FieldOption(Field field);

// Reads "WxH": decimal W and H, digits only, each 0 to kMaxClientSide
// ("553x479", "0x0"). Returns nullopt for anything else ("-1x5", "5X5", "5x").
std::optional<ClientSize> ParseClientSize(std::string_view text);

// An argument as usage errors quote it, by the rule of every name in a
// message (QuotedName): 'a\x0ab' for "a\nb", on one line whatever it holds.
std::string QuoteArgument(std::string_view text);

// The --help text, ending in a newline.
std::string UsageText();

// The --version text: the line "cherepakha-render 0.1.0", then the copyright
// and licence lines, without a final newline.
std::string VersionText();

}  // namespace cherepakha

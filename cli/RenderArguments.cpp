/*
 * Turns the renderer's argument list into a RenderRequest in one left-to-right pass that stops at
 * the first usage error. An argument that is not another option's value is looked up in two
 * constant tables, and the match either appends to the ordered action list or sets a field of the
 * request. An L-system or a collection is spread over several options, so a small tracker
 * remembers which action is still open for completion, and a later action closes it. The same
 * tables answer the reverse question, from a button or field to its word. The help and version
 * texts are returned as strings for the caller to print.
 */
#include "RenderArguments.h"

#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "FileMessages.h"
#include "FileNames.h"
#include "LicenceNotice.h"
#include "RuleLine.h"
#include "SvgFile.h"

namespace cherepakha {
namespace {

// One row pairs a bare word of the command line with its button; FindButton reads it by word and
// ButtonWord by button.
struct ButtonEntry {
  std::string_view Word;
  Button Pressed;
};

// Both lookups return the first match, so a second word for the same button would parse but
// ButtonWord would keep giving the earlier one.
constexpr ButtonEntry kButtonWords[] = {
    {"forward", Button::Forward}, {"right", Button::Right}, {"loop", Button::Loop},
    {"clear", Button::Clear},     {"run", Button::Run},
};

// What the parser does with an option, rather than how it is spelled: -o and --output share one
// kind, and the four field options share Type and differ only in their Target.
enum class OptionKind {
  Type,
  TypeFile,
  Axiom,
  Rule,
  Rounds,
  SystemFile,
  Entry,
  ListEntries,
  Output,
  SaveAlgo,
  SaveLSystem,
  Client,
  Fit,
  Margin,
  Help,
  Version
};

// Rows that are not of kind Type leave Target at its default, which means nothing there, so Target
// may be read only after Kind has been checked.
struct OptionName {
  std::string_view Name;
  OptionKind Kind;
  Field Target = Field::Ahead;  // for OptionKind::Type
};

// Names are compared whole, so abbreviations such as --iter are unknown options. A new
// value-taking option needs a row here and a case in the parser's switch; one without a value must
// be handled before the parser fetches a value.
constexpr OptionName kOptions[] = {
    {"--ahead", OptionKind::Type, Field::Ahead},
    {"--right", OptionKind::Type, Field::Right},
    {"--loop", OptionKind::Type, Field::Loop},
    {"--algo", OptionKind::Type, Field::Algo},
    {"--algo-file", OptionKind::TypeFile},
    {"--axiom", OptionKind::Axiom},
    {"--rule", OptionKind::Rule},
    {"--iterations", OptionKind::Rounds},
    {"--lsystem", OptionKind::SystemFile},
    {"--entry", OptionKind::Entry},
    {"--list-entries", OptionKind::ListEntries},
    {"--save-algo", OptionKind::SaveAlgo},
    {"--save-lsystem", OptionKind::SaveLSystem},
    {"-o", OptionKind::Output},
    {"--output", OptionKind::Output},
    {"--client", OptionKind::Client},
    {"--fit", OptionKind::Fit},
    {"--margin", OptionKind::Margin},
    {"-h", OptionKind::Help},
    {"--help", OptionKind::Help},
    {"--version", OptionKind::Version},
};

// The result points into the constant table, so it stays valid for the whole run; null means the
// argument is not a button word and may still be an option.
const ButtonEntry* FindButton(std::string_view word) {
  for (const ButtonEntry& entry : kButtonWords) {
    if (entry.Word == word) return &entry;
  }
  return nullptr;
}

// Expects the name already cut from an attached value: "--ahead" is found, "--ahead=10" is not.
const OptionName* FindOption(std::string_view name) {
  for (const OptionName& entry : kOptions) {
    if (entry.Name == name) return &entry;
  }
  return nullptr;
}

// Pairs the message with a default request, so whatever was gathered before the error is dropped
// and the caller has only UsageError to go by.
ParsedArguments Usage(std::string message) {
  return {{}, std::move(message)};
}

// Reads a run of decimal digits no larger than `limit`. The digits are
// checked against the limit as they come, so a long run cannot overflow.
std::optional<int64_t> ParseDecimal(std::string_view digits, int64_t limit) {
  // Without this test an empty text, such as the height in "5x", would read as 0.
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : digits) {
    // Signs and spaces are refused here too, so a negative number never gets as far as the limit.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // With limit 199, "200" goes 2, 20, 200 and is refused at the third digit. The value before
    // each step is at most the limit, so the multiplication cannot overflow as long as ten times
    // the limit plus 9 fits in int64_t. Leading zeros are accepted: "007" gives 7.
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Reads a rule "S=TEXT" with S one byte, any byte, '=' included ("==F"
// rewrites '='). Returns the rule, or the usage error.
std::variant<LSystemRule, std::string> ParseRule(std::string_view text) {
  // Testing the second byte, rather than searching for the first '=', is what lets '=' itself be a
  // symbol: "==F" has its first '=' at 0 yet is valid. "X=" is valid as well and rewrites X as
  // nothing.
  if (text.size() >= 2 && text[1] == '=') return LSystemRule{text[0], std::string(text.substr(2))};
  const std::string wants = "'--rule' wants S=TEXT with S one byte: ";
  // From here on the text is unusable, and the search only picks the message: "X" has no '=', "=F"
  // has no symbol.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return wants + QuoteArgument(text) + " has no '='";
  if (equals == 0) return wants + QuoteArgument(text) + " has no symbol before '='";
  // The position is at least 2 here, since 1 was accepted above, so the plural always fits: "AB=F"
  // reports 'AB' is 2 bytes. A single letter that takes two bytes in UTF-8 is refused the same
  // way.
  return wants + QuoteArgument(text.substr(0, equals)) + " is " + std::to_string(equals) + " bytes";
}

// The usage error of an --iterations value that ParseRounds refuses.
std::string RoundsWanted(std::string_view value) {
  return "'--iterations' wants a whole number from 0 to " + std::to_string(kMaxRounds) +
         ", not " + QuoteArgument(value);
}

// The L-system that --axiom starts and the --rule and --iterations options
// after it fill in, until an action closes it.
class OpenSystem {
 public:
  // Starts a system whose TypeLSystem action is at `index`.
  void Start(std::size_t index) {
    // An --axiom ends a collection's options: an --iterations after it is
    // the axiom's.
    Collection_.reset();
    // An index is kept instead of a pointer because later actions may make the vector reallocate.
    Index_ = index;
    // The count belongs to one system, so a second --axiom may have its own --iterations.
    RoundsGiven_ = false;
    Started_ = true;
  }
  // The expansion that `name` adds to, or the usage error.
  std::variant<LSystemExpansion*, std::string> For(std::string_view name,
                                                   std::vector<Action>& actions) const {
    // The two messages tell apart a command line with no --axiom so far and one whose system was
    // closed: "--rule F=FF" alone gets the first, "--axiom F run --rule F=FF" the second.
    if (!Started_) return QuoteArgument(name) + " without '--axiom'";
    if (!Index_) {
      return QuoteArgument(name) + " must follow its '--axiom' with no action between";
    }
    // The pointer leads into the action vector, so use it before anything is appended there. The
    // index must name a TypeLSystem action, or std::get throws.
    return &std::get<TypeLSystem>(actions[*Index_]).Expansion;
  }

  // Notes an --iterations; returns false when the system has one already.
  bool TakeRounds() { return !std::exchange(RoundsGiven_, true); }

  // Starts a collection whose TypeSystemFile action is at `index`: the
  // --entry and --iterations after it complete it.
  void StartCollection(std::size_t index) {
    // Closing first means an L-system and a collection are never open together, which leaves no
    // doubt about which of them an --iterations belongs to.
    Close();
    Collection_ = index;
  }
  // The collection that --entry and --iterations complete now, if any.
  TypeSystemFile* Collection(std::vector<Action>& actions) const {
    // Null is an ordinary answer, not an error: --iterations then turns to the open L-system,
    // while --entry reports its misplacement. The pointer is good only until the next action is
    // appended.
    return Collection_ ? &std::get<TypeSystemFile>(actions[*Collection_]) : nullptr;
  }
  // Called for actions that neither start nor complete a system. Started_ is left set so that For
  // can still say that an --axiom came earlier.
  void Close() {
    Index_.reset();
    Collection_.reset();
  }

 private:
  // Index of the collection's TypeSystemFile action, empty when none is open; at most one of this
  // and Index_ is set.
  std::optional<std::size_t> Collection_;
  // Index of the open TypeLSystem action; empty before the first --axiom and after a later action.
  std::optional<std::size_t> Index_;
  // Needed because the expansion's round count starts at 0, so the number alone cannot tell
  // "--iterations 0" from no option at all.
  bool RoundsGiven_ = false;
  // Once set it stays set for the rest of the parse; it only chooses between the messages in For.
  bool Started_ = false;
};

}  // namespace

// Gives an empty view for a value that is not in the table. A returned word refers to a string
// literal and so needs no owner.
std::string_view ButtonWord(Button button) {
  for (const ButtonEntry& entry : kButtonWords) {
    if (entry.Pressed == button) return entry.Word;
  }
  return {};
}

// The kind is tested as well because rows of other kinds carry the default Target, Field::Ahead;
// without the test the answer for that field would depend on the order of the table.
std::string_view FieldOption(Field field) {
  for (const OptionName& entry : kOptions) {
    if (entry.Kind == OptionKind::Type && entry.Target == field) return entry.Name;
  }
  return {};
}

std::optional<ClientSize> ParseClientSize(std::string_view text) {
  // Only the first 'x' separates, so in "5x5x5" the height becomes "5x5" and fails on its 'x'.
  // When the 'x' is last, the height is an empty view, which ParseDecimal refuses.
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const std::optional<int64_t> width = ParseDecimal(text.substr(0, cross), kMaxClientSide);
  const std::optional<int64_t> height = ParseDecimal(text.substr(cross + 1), kMaxClientSide);
  if (!width || !height) return std::nullopt;
  return ClientSize{*width, *height};
}

// The language is fixed to English to match the usage errors, which are written in English
// throughout.
std::string QuoteArgument(std::string_view text) {
  return QuotedName(text, Language::English);
}

ParsedArguments ParseRenderArguments(std::span<const std::string_view> args) {
  ParsedArguments parsed;
  RenderRequest& request = parsed.Request;
  OpenSystem system;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Button words are tried first because they carry no dash. This applies only where an argument
    // is not a value: in "--ahead run", the word run has already been consumed as text.
    if (const ButtonEntry* button = FindButton(arg)) {
      request.Actions.emplace_back(std::in_place_type<PressButton>, PressButton{button->Pressed});
      system.Close();
      continue;
    }
    // An empty argument ends here too, as an unknown action; a lone "-" passes on and fails as an
    // unknown option.
    if (!arg.starts_with('-')) return Usage("unknown action " + QuoteArgument(arg));

    std::string_view name = arg;
    // Optional rather than a plain view, because "--ahead=" attaches an empty value, which is
    // different from attaching none and must not consume the next argument.
    std::optional<std::string_view> attached;
    if (arg.starts_with("--")) {
      // The split is at the first '=', so "--rule=X=F" gives the name --rule and the value "X=F".
      // Short options are not split: "-o=a.png" is looked up whole and is unknown.
      const std::size_t equals = arg.find('=');
      if (equals != std::string_view::npos) {
        name = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
      }
    }
    const OptionName* option = FindOption(name);
    if (option == nullptr) return Usage("unknown option " + QuoteArgument(name));

    // Options without a value are dealt with before the value is fetched; otherwise --fit would
    // swallow the action after it.
    if (option->Kind == OptionKind::Fit) {
      if (attached) return Usage(QuoteArgument(name) + " takes no value");
      request.Actions.emplace_back(std::in_place_type<FitDrawing>);
      system.Close();
      continue;
    }
    if (option->Kind == OptionKind::Help || option->Kind == OptionKind::Version) {
      if (attached) return Usage(QuoteArgument(name) + " takes no value");
      // A fresh request is returned, so actions and paths gathered so far are dropped. A usage
      // error earlier on the line still wins, because parsing has already stopped there.
      RenderRequest answer;
      answer.Mode = option->Kind == OptionKind::Help ? RenderMode::Help : RenderMode::Version;
      return {std::move(answer), std::nullopt};
    }

    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (i + 1 < args.size()) {
      // Advancing the index here keeps the loop from reading the value again as an action or
      // option.
      value = args[++i];
    } else {
      return Usage(QuoteArgument(name) + " needs a value");
    }

    switch (option->Kind) {
      case OptionKind::Type:
        request.Actions.push_back(TypeText{option->Target, std::string(value)});
        system.Close();
        break;
      case OptionKind::TypeFile:
        request.Actions.push_back(TypeFile{std::string(value)});
        system.Close();
        break;
      case OptionKind::SystemFile:
        request.Actions.push_back(TypeSystemFile{std::string(value), {}, {}});
        system.Close();
        // Only a collection stays open for --entry and --iterations; any other system file is
        // complete as it stands. The index is that of the action just appended.
        if (IsCollectionFileName(value)) system.StartCollection(request.Actions.size() - 1);
        break;
      case OptionKind::Entry: {
        TypeSystemFile* collection = system.Collection(request.Actions);
        if (collection == nullptr) {
          return Usage("'--entry' must follow a '--lsystem' of a '.l' file with no action between");
        }
        // Entry is optional, so even an empty name counts as given and a second --entry is
        // refused.
        if (collection->Entry) return Usage("'--entry' given twice for one '--lsystem'");
        collection->Entry = std::string(value);
        break;
      }
      case OptionKind::ListEntries: request.ListPath = std::string(value); break;
      case OptionKind::Axiom:
        // The braces nest as the expansion, then its system with the axiom and no rules, then 0
        // rounds, which remains if no --iterations follows.
        request.Actions.push_back(TypeLSystem{{{std::string(value), {}}, 0}});
        system.Start(request.Actions.size() - 1);
        break;
      case OptionKind::Rule: {
        // Placement is checked before the rule's own form, so a misplaced and malformed --rule
        // reports its placement.
        auto expansion = system.For(name, request.Actions);
        if (auto* error = std::get_if<std::string>(&expansion)) return Usage(std::move(*error));
        auto rule = ParseRule(value);
        if (auto* error = std::get_if<std::string>(&rule)) return Usage(std::move(*error));
        // This reference into the action stays valid because nothing is appended to the actions
        // before the rule is added.
        std::vector<LSystemRule>& rules = std::get<LSystemExpansion*>(expansion)->System.Rules;
        const LSystemRule& added = std::get<LSystemRule>(rule);
        // A repeated symbol is an error on the command line, unlike in a system file, where the
        // help text says the later rule wins. Symbols compare as single bytes, so case matters.
        for (const LSystemRule& earlier : rules) {
          if (earlier.Symbol == added.Symbol) {
            return Usage("'--rule' gives " + QuoteArgument(std::string_view(&added.Symbol, 1)) +
                         " a second rule");
          }
        }
        rules.push_back(added);
        break;
      }
      case OptionKind::Rounds: {
        // An open collection takes the count first; with none open, the option must belong to an
        // --axiom.
        if (TypeSystemFile* collection = system.Collection(request.Actions)) {
          const std::optional<uint32_t> rounds = ParseRounds(value);
          if (!rounds) return Usage(RoundsWanted(value));
          // Rounds is optional here, so it records by itself whether a count was given, and
          // "--iterations 0" counts as one.
          if (collection->Rounds) return Usage("'--iterations' given twice for one '--lsystem'");
          collection->Rounds = *rounds;
          break;
        }
        auto expansion = system.For(name, request.Actions);
        if (auto* error = std::get_if<std::string>(&expansion)) return Usage(std::move(*error));
        const std::optional<uint32_t> rounds = ParseRounds(value);
        if (!rounds) return Usage(RoundsWanted(value));
        // TakeRounds both asks and records, so it must be called exactly once for each accepted
        // option.
        if (!system.TakeRounds()) return Usage("'--iterations' given twice for one '--axiom'");
        std::get<LSystemExpansion*>(expansion)->Rounds = *rounds;
        break;
      }
      // The ending of the name chooses the slot, so "-o a.png -o a.svg" fills both, while a second
      // name of the same kind replaces the first. This is no action and leaves an open L-system
      // open: a --rule may still follow it.
      case OptionKind::Output:
        (IsSvgFileName(value) ? request.SvgOutputPath : request.OutputPath) = std::string(value);
        break;
      case OptionKind::SaveAlgo: request.SaveAlgoPath = std::string(value); break;
      case OptionKind::SaveLSystem: request.SaveLSystemPath = std::string(value); break;
      case OptionKind::Client: {
        const std::optional<ClientSize> client = ParseClientSize(value);
        if (!client) {
          return Usage(QuoteArgument(name) + " wants WxH, each from 0 to 1000000, not " +
                       QuoteArgument(value));
        }
        request.Client = *client;
        break;
      }
      case OptionKind::Margin: {
        const std::optional<int64_t> margin = ParseDecimal(value, kMaxFitMargin);
        if (!margin) {
          return Usage(QuoteArgument(name) + " wants a whole number of pixels from 0 to " +
                       std::to_string(kMaxFitMargin) + ", not " + QuoteArgument(value));
        }
        request.Margin = *margin;
        break;
      }
      // These kinds never arrive here, since the code above either continues or returns for them;
      // they are listed so that the switch names every kind.
      case OptionKind::Fit:
      case OptionKind::Help:
      case OptionKind::Version: break;
    }
  }
  // Checked after the loop so that the order on the command line does not matter: --list-entries
  // conflicts with an action before it as well as after it. --client and --margin are not among
  // the conflicts and have no effect on a listing.
  if (request.ListPath) {
    if (!request.Actions.empty() || request.OutputPath || request.SvgOutputPath ||
        request.SaveAlgoPath || request.SaveLSystemPath) {
      return Usage("'--list-entries' lists a file and does nothing else: no action or output with it");
    }
    request.Mode = RenderMode::ListEntries;
  }
  return parsed;
}

// The limits and defaults in this text are typed in, not built from constants such as
// kMaxClientSide and kMaxFitMargin, so a change to one of those has to be repeated here; the
// --client usage error spells out its limit too.
std::string UsageText() {
  // In a raw string backslashes and line breaks print as written, which the examples continued
  // with a final backslash rely on. A closing parenthesis directly followed by a double quote
  // would end the text early.
  return R"(Usage: cherepakha-render [OPTION | ACTION]...
Drives the turtle window without a screen and prints its status panels.

Actions run in the order given, after start-up:
  --ahead TEXT      type TEXT into the step field ("Вперед"'s field), replacing its text
  --right TEXT      type TEXT into the angle field
  --loop TEXT       type TEXT into the repeat field
  --algo TEXT       type TEXT into the command field
  --algo-file PATH  the command field's text from a file, '-' for standard input
  --axiom TEXT      type into the command field, as --algo would, the
                    expansion of an L-system with axiom TEXT; the --rule and
                    --iterations options after it, up to the next action,
                    complete it
  --rule S=TEXT     each round rewrites the byte S as TEXT; one rule per
                    symbol, and a symbol without a rule stands for itself
  --iterations N    the number of rounds, 0 to 100000 (default 0: the axiom)
  --lsystem PATH    type what the system file PATH holds ('-' for standard
                    input), in its place: its L-system as --axiom, --rule and
                    --iterations would, and its 'ahead' and 'right' texts, if
                    any, as --ahead and --right would; a PATH ending in '.l'
                    is a collection, whose entry is typed with its angle
  --entry NAME      after '--lsystem FILE.l': the entry to type, its name in
                    any case; may be left out when the file holds one entry
                    (an --iterations after it sets the rounds, which are
                    otherwise the most from 0 to 20 that make at most
                    1000000 commands)
  forward | right | loop | clear | run
                    press "Вперед", "Вправо", "Цикл", "Очистить", "Выполнить"
  --fit             fit the drawing to the surface, as the window's
                    "Подобрать шаг" with "По центру" and OK do: the largest
                    step (three significant digits) and the start (a whole
                    pixel) that put the command field's drawing, at the angle
                    field's value and the turtle's heading, on the surface,
                    centred within the margin; the step is typed into the step
                    field and the turtle is set down at the start without
                    drawing, its heading and saved states kept
Options, anywhere:
  -o, --output PATH write the 400x400 surface as a PNG file when all actions have run
                    (a PATH ending in '.svg', in any case, is written as an SVG
                    picture as the turtle draws, vectors of every line drawn
                    since the last reset; one -o of each kind writes both)
  --save-algo PATH  write the command field's text to PATH when all actions
                    have run; an expansion is written out in full
  --save-lsystem PATH
                    write the command field's L-system, with the step and
                    angle fields' texts, as a system file to PATH when all
                    actions have run; the command field must hold an L-system
  --client WxH      the window's client size that start-up and clear use
                    (default 553x479); W and H decimal, each 0 to 1000000;
                    0x0 is a minimised window, whose reset outlines nothing;
                    a size larger than the surface is clipped to it
  --margin N        the pixels --fit keeps free on every side, 0 to 199
                    (default 8: 2 % of the surface's side)
  --list-entries PATH
                    print the entries of the collection PATH, one a line:
                    the name, a tab and whether it draws, then exit; takes
                    no action or output file
  -h, --help        print this help and exit
  --version         print the version and exit

A value may also be attached to a long option: --ahead=10. A value is taken
as given even when it starts with '-': --ahead -10 types "-10".

An expansion is never built: a run walks it as it goes, in memory that grows
with the rounds, not with its length, so billions of commands are fine. The
dragon curve, 2^17 - 2 commands (with --iterations 30, 2^32 - 2 in the same
memory):
  cherepakha-render --ahead 1 --right 90 --axiom FX --rule X=X+YF+ \
    --rule Y=-FX-Y --iterations 15 run -o dragon.png

Any system fills the surface, centred, whatever step its file gives:
  cherepakha-render --lsystem dragon.lsys --fit run -o dragon.png

A system file is UTF-8 text, one item a line: a keyword, one space and the
value, the rest of the line byte for byte; '#' starts a comment line, empty
lines are skipped, a CR before the LF is dropped:
  # the dragon curve
  axiom FX
  rule X=X+YF+
  rule Y=-FX-Y
  iterations 30
  ahead 0.01
  right 90
'axiom' once; 'rule' any number of times, a later rule for a symbol
winning; 'iterations' (0 when absent), 'ahead' and 'right' at most once.

A collection (*.l) holds entries 'Name { ... }' of the fractal programs'
format: 'Angle N' (a turn of 360/N degrees), 'Axiom s' and rules 'c=s',
';' starting a comment. There '+' turns left and '-' right, the other way
round from here, so the two are swapped; D draws as F; '|' is N/2 turns
when N is even; colours (C, <, >) are dropped. An entry that uses G or M (a
move without drawing), '!', '\', '/', '@' or '|' with N odd is refused.
  cherepakha-render --list-entries koch.l
  cherepakha-render --ahead 2 --lsystem koch.l --entry Koch1 run -o koch.png

The SVG picture has the surface's size in user units, a white background,
the reset's outline where the surface shows it, and one <path> for each
drawing between resets (split every 32 KiB of path data): lines
joined, straight runs merged, a jump back by ']' starting a subpath, the
positions as computed to a thousandth, clipped a unit past the picture:
  cherepakha-render --lsystem dragon.lsys --fit run -o dragon.png -o dragon.svg

Files are written to a temporary file in their folder and renamed into
place when complete: an interrupted, killed or failed render leaves PATH as
it was.

Standard output: the five status panels at the end, one per line.
Standard error: each error report, one per line, in order. When it is a
terminal, a run, loop or fit that takes over a second shows its progress
there on one line, removed when it ends.
Exit status: 0; 1 when an error report was shown or memory ran out, or for
a collection that cannot be read, holds a mistake or whose entry is refused
(then nothing is printed on standard output and no file is written); 2 for
a usage error (likewise), an entry the collection does not hold among them.
)";
}

std::string VersionText() {
  // Starting from a std::string makes each + a string concatenation. RenderMain prints the result
  // through PrintLine, which adds the last newline, whereas the help text goes out unchanged and
  // has to bring its own.
  return std::string("cherepakha-render ") + CHEREPAKHA_VERSION + "\n" + std::string(kLicenceNotice);
}

}  // namespace cherepakha

/*
 * Turns the mistakes and refusals of a collection into sentences in English or Russian. Both
 * wordings are built at each call and InLanguage picks one. RefusalReasonText yields a predicate
 * without a subject, so that RefusalText can set it between the entry's name and line, and
 * EntrySummaryText after a short prefix.
 */
#include "CollectionMessages.h"

#include <variant>

namespace cherepakha {
namespace {

// Both texts are already built when this runs, so the arguments must be valid to evaluate
// whichever language is asked for. Anything but Russian gives English.
std::string InLanguage(const std::string& english, const std::string& russian, Language language) {
  return language == Language::Russian ? russian : english;
}

// The Russian word is capitalised because it opens the message; RefusalText, which needs the word
// inside brackets, spells its own in lower case.
std::string LineText(int line, Language language) {
  return InLanguage("line ", "Строка ", language) + std::to_string(line);
}

}  // namespace

std::string CollectionMistakeText(const CollectionError& error, Language language) {
  std::string words;
  switch (error.Mistake) {
    case CollectionMistake::NoEntries:
      return InLanguage("no entries: an entry starts with 'Name {'",
                        "Нет ни одной записи: запись начинается с «Имя {»", language);
    case CollectionMistake::Unterminated:
      // Each wording quotes the name in its own fixed language, not in `language`, since both are
      // built before one is chosen.
      words = InLanguage("the entry " + QuotedName(error.Name, Language::English) + " has no '}'",
                         "у записи " + QuotedName(error.Name, Language::Russian) + " нет «}»",
                         language);
      break;
    case CollectionMistake::RuleWithoutEquals:
      words = InLanguage("a rule without '=': a line of an entry is 'Axiom s', 'Angle N' or 'c=s'",
                         "правило без «=»: строка записи — это «Axiom s», «Angle N» или «c=s»",
                         language);
      break;
    case CollectionMistake::OutsideEntry:
      words = InLanguage("text outside an entry: an entry starts with 'Name {'",
                         "текст вне записи: запись начинается с «Имя {»", language);
      break;
    case CollectionMistake::NoName:
      words = InLanguage("an entry without a name before '{'", "запись без имени перед «{»",
                         language);
      break;
  }
  return LineText(error.Line, language) + ": " + words;
}

std::string RefusalReasonText(const EntryRefusal& refusal, Language language) {
  const std::string symbol(1, refusal.Symbol);
  // The angle stays a fraction of the full turn: an Angle of 8 reads "360/8", with no division and
  // no rounding. It is built for every kind, though few use it.
  const std::string angle = "360/" + refusal.Angle;
  switch (refusal.Kind) {
    case RefusalKind::NoAxiom:
      return InLanguage("gives no axiom (Axiom)", "не задает аксиому (Axiom)", language);
    case RefusalKind::NoAngle:
      return InLanguage("gives no angle (Angle)", "не задает угол (Angle)", language);
    case RefusalKind::BadAngle:
      // The angle is quoted as the text the refusal carries, so a value that is no number can
      // still be shown. The limits are part of the wording and must change along with the range
      // that is accepted.
      return InLanguage("gives the angle " + QuotedName(refusal.Angle, Language::English) +
                            ": it must be a whole number from 1 to 1000000",
                        "задает угол " + QuotedName(refusal.Angle, Language::Russian) +
                            ": нужно целое число от 1 до 1 000 000",
                        language);
    case RefusalKind::MoveWithoutDrawing:
      // The symbol comes from the refusal here and for TurnByDegrees; the kinds that spell out !,
      // @, | or D ignore it.
      return InLanguage("uses " + symbol + ", a move without drawing, which this turtle does not make",
                        "использует " + symbol + " — шаг без рисования, которого у черепахи нет",
                        language);
    case RefusalKind::Reverse:
      return InLanguage("uses !, which swaps the turns, and this turtle does not",
                        "использует ! — обмен поворотов местами, которого у черепахи нет",
                        language);
    case RefusalKind::TurnByDegrees:
      return InLanguage("uses " + symbol + ", a turn by a number of degrees, which this turtle does not make",
                        "использует " + symbol + " — поворот на число градусов, которого у черепахи нет",
                        language);
    case RefusalKind::ScaleStep:
      return InLanguage("uses @, which scales the step, and this turtle does not",
                        "использует @ — изменение шага, которого у черепахи нет", language);
    case RefusalKind::OddTurnAround:
      // A half turn needs an even Angle: with 5 each turn is 72 degrees, so two make 144 and three
      // make 216, never 180.
      return InLanguage("uses |, a turn about, which no number of turns of " + angle +
                            " degrees makes",
                        "использует | — разворот, которого не сложить из поворотов на " + angle +
                            " градусов",
                        language);
    case RefusalKind::TurnAroundRewritten:
      return InLanguage("gives | a rule, and its turn about is made of turns that no rule can keep",
                        "задает правило для | — разворота, который черепаха делает поворотами, и "
                        "правило к ним не применить",
                        language);
    case RefusalKind::TurnAroundTooLong:
      // The finer the angle, the more turns one | takes: at 360/1000000 degrees a half turn is
      // 500000 of them.
      return InLanguage("uses | so often that its turns of " + angle + " degrees are too long",
                        "использует | так часто, что развороты поворотами на " + angle +
                            " градусов слишком длинны",
                        language);
    case RefusalKind::DrawsUnlikeF:
      return InLanguage("rewrites D unlike F, and this turtle draws with F alone",
                        "переписывает D иначе, чем F, а черепаха рисует только F", language);
  }
  // Each case above returns, so only a kind without a case gets here, and RefusalText would then
  // show the name and line with no reason between them.
  return {};
}

std::string RefusalText(std::string_view name, const EntryRefusal& refusal, Language language) {
  const std::string line = " (" + InLanguage("line ", "строка ", language) +
                           std::to_string(refusal.Line) + ")";
  // The name stands outside InLanguage, so it is quoted once, directly in `language`.
  return InLanguage("the entry ", "Запись ", language) + QuotedName(name, language) + " " +
         RefusalReasonText(refusal, language) + line;
}

std::string EntrySummaryText(const EntryConversion& conversion, Language language) {
  // get_if gives null when the conversion holds no refusal, which makes this the test as well as
  // the access. The refusal's line is left out of the summary.
  if (const auto* refusal = std::get_if<EntryRefusal>(&conversion)) {
    return InLanguage("refused: ", "не рисуется: ", language) +
           RefusalReasonText(*refusal, language);
  }
  // Reached only once a refusal is ruled out; std::get would throw std::bad_variant_access for
  // anything but a ConvertedEntry.
  const std::string rounds =
      std::to_string(std::get<ConvertedEntry>(conversion).Expansion.Rounds);
  // The Russian wording puts the number last, so its noun need not agree with it.
  return InLanguage("draws, " + rounds + " rounds", "рисуется, шагов: " + rounds, language);
}

std::string MissingEntryText(std::string_view name, Language language) {
  return InLanguage("no entry ", "в файле нет записи ", language) + QuotedName(name, language);
}

}  // namespace cherepakha

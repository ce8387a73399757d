/*
 * Wraps a text, an L-system or a command file in one variant, and turns whichever is held into a
 * command source for a run or a save.
 */
#include "CommandContent.h"

#include <stdexcept>
#include <utility>

#include "LSystemRun.h"
#include "TextSource.h"

namespace cherepakha {

CommandContent CommandContent::FromText(std::string bytes) {
  return CommandContent(Held(std::in_place_type<std::string>, std::move(bytes)));
}

CommandContent CommandContent::FromSystem(LSystemExpansion expansion) {
  return CommandContent(Held(std::in_place_type<LSystemExpansion>, std::move(expansion)));
}

CommandContent CommandContent::FromFile(std::shared_ptr<CommandSource> source) {
  // Checked before the variant is built, because Commands hands this pointer out without looking
  // at it again.
  if (!source) throw std::invalid_argument("a command file's content needs its source");
  return CommandContent(
      Held(std::in_place_type<std::shared_ptr<CommandSource>>, std::move(source)));
}

const CommandSource* CommandContent::File() const {
  const auto* source = std::get_if<std::shared_ptr<CommandSource>>(&Held_);
  return source != nullptr ? source->get() : nullptr;
}

std::shared_ptr<CommandSource> CommandContent::Commands() const {
  if (const std::string* text = Text()) return std::make_shared<TextSource>(*text);
  if (const LSystemExpansion* system = System()) return std::make_shared<ExpansionSource>(*system);
  // Only the file alternative is left here; a fourth one added to Held without its own branch
  // above would make this std::get throw std::bad_variant_access. Unlike the two sources made
  // afresh above, this one is shared by all who ask.
  return std::get<std::shared_ptr<CommandSource>>(Held_);
}

std::string& CommandContent::LendingText() {
  // Emplacing drops the old content first, so a system or file never sits
  // beside the lent bytes.
  return Held_.emplace<std::string>();
}

}  // namespace cherepakha

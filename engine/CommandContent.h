#pragma once

// What the command field holds: a text, a command file, or an L-system. The
// one place that knows which, so that whoever fills the field and whoever
// runs or saves it cannot disagree.

#include <memory>
#include <string>
#include <variant>

#include "CommandSource.h"
#include "LSystem.h"

namespace cherepakha {

// The command field's content, exactly one of:
// - a text, its bytes held here ("F+F");
// - a command file, read afresh from its start at each run and never held
//   whole (the renderer's --algo-file);
// - an L-system, whose expansion is walked at each run and never built.
// A new content is an empty text. Setting one drops whatever was there.
class CommandContent {
 public:
  CommandContent() = default;

  // A text; the bytes are moved in, never copied.
  static CommandContent FromText(std::string bytes);
  // An L-system's expansion.
  static CommandContent FromSystem(LSystemExpansion expansion);
  // A command file's source. Throws std::invalid_argument when it is null,
  // since a file that is not there has no commands to read afresh.
  static CommandContent FromFile(std::shared_ptr<CommandSource> source);

  // The text's bytes, or null when the content is not a text.
  const std::string* Text() const { return std::get_if<std::string>(&Held_); }
  // The L-system, or null when the content is not one.
  const LSystemExpansion* System() const { return std::get_if<LSystemExpansion>(&Held_); }
  // The command file's source, or null when the content is not a file: what
  // says why its last pass ended early (CommandSource::Failure).
  const CommandSource* File() const;

  // The commands as one source, whichever the content is: the text read
  // where it lies (CommandSource::Held), the expansion walked, or the file
  // itself. Valid while this content is neither replaced nor destroyed; the
  // run and a save of the commands both read it.
  std::shared_ptr<CommandSource> Commands() const;

  // Makes the content an empty text and returns its bytes, for a lender that
  // moves its own bytes in and takes them back later (GapText::LendTo), so
  // that a text is lent, never copied. The reference is valid until the
  // content is next replaced.
  std::string& LendingText();

  // Equal when both hold the same bytes, equal systems, or the very same
  // file's source.
  bool operator==(const CommandContent&) const = default;

 private:
  using Held = std::variant<std::string, LSystemExpansion, std::shared_ptr<CommandSource>>;
  explicit CommandContent(Held held) : Held_(std::move(held)) {}

  // A file's source is never null (FromFile).
  Held Held_;
};

}  // namespace cherepakha

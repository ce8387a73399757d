/*
 * Checks that a CommandContent built from a text, an L-system or a file source answers through the
 * matching accessor and gives null from the other two. Whatever the kind, Commands() must yield a
 * source that reads through to the same command string. The later tests compare addresses to pin
 * down where a text's bytes live, both after a move and while lent out.
 */
#include "CommandContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "SourceText.h"

namespace cherepakha {
namespace {

// Two rounds of rewriting take FX to FX+YF+ and then to FX+YF++-FX-YF+, the string the table below
// expects.
const LSystemExpansion kDragon{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 2};

TEST(CommandContent, AnswersAsExactlyOneOfTheThree) {
  const auto file = std::make_shared<FileLikeSource>("F[-F]");
  enum class Kind { Text, System, File };
  const struct {
    const char* Name;
    CommandContent Content;
    Kind Is;
    std::string Commands;
  } rows[] = {
      {"new: an empty text", CommandContent(), Kind::Text, ""},
      {"a text", CommandContent::FromText("F+F"), Kind::Text, "F+F"},
      {"an L-system, walked", CommandContent::FromSystem(kDragon), Kind::System, "FX+YF++-FX-YF+"},
      {"a command file, read afresh", CommandContent::FromFile(file), Kind::File, "F[-F]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Content.Text() != nullptr, row.Is == Kind::Text);
    EXPECT_EQ(row.Content.System() != nullptr, row.Is == Kind::System);
    EXPECT_EQ(row.Content.File() != nullptr, row.Is == Kind::File);
    if (row.Is == Kind::Text) {
      EXPECT_EQ(*row.Content.Text(), row.Commands);
    }
    if (row.Is == Kind::System) {
      EXPECT_EQ(*row.Content.System(), kDragon);
    }
    if (row.Is == Kind::File) {
      EXPECT_EQ(row.Content.File(), file.get());
    }
    const std::shared_ptr<CommandSource> commands = row.Content.Commands();
    // Both passes use one source object, so the second must start again at the first command.
    EXPECT_EQ(ReadThrough(*commands), row.Commands);
    EXPECT_EQ(ReadThrough(*commands), row.Commands) << "a second pass reads it again";
    // Only a text is read where it lies; the others are never held whole.
    EXPECT_EQ(commands->Held().has_value(), row.Is == Kind::Text);
  }
}

TEST(CommandContent, ATextIsMovedInAndReadWhereItLies) {
  // A megabyte is far too long to be stored inside the string object, so a move hands over the
  // heap block and its address survives; a short text could change address even when moved.
  std::string bytes(1 << 20, 'F');
  const char* buffer = bytes.data();
  const CommandContent content = CommandContent::FromText(std::move(bytes));
  EXPECT_EQ(content.Text()->data(), buffer) << "the text was copied";
  EXPECT_EQ(content.Commands()->Held()->data(), buffer) << "the run would read a copy";
}

TEST(CommandContent, AFileNeedsItsSource) {
  EXPECT_THROW(CommandContent::FromFile(nullptr), std::invalid_argument);
}

TEST(CommandContent, LendingTextDropsWhatWasThereAndTakesTheLentBytes) {
  for (CommandContent content :
       {CommandContent::FromText("F+F"), CommandContent::FromSystem(kDragon),
        CommandContent::FromFile(std::make_shared<FileLikeSource>("F"))}) {
    std::string& lent = content.LendingText();
    ASSERT_NE(content.Text(), nullptr);
    EXPECT_EQ(content.Text(), &lent) << "the lender's bytes would go elsewhere";
    EXPECT_TRUE(lent.empty());
    EXPECT_EQ(content.System(), nullptr);
    EXPECT_EQ(content.File(), nullptr);
    // Written through the reference after the call, so Commands() must see bytes that arrive late.
    lent = "F-F";
    EXPECT_EQ(ReadThrough(*content.Commands()), "F-F");
  }
}

}  // namespace
}  // namespace cherepakha

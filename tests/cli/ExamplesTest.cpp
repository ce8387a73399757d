// Every shipped example drawn as the renderer draws it: it must read, draw a
// picture of some size, report no error, and keep the whole drawing on the
// surface with its own step and angle; and fitted, it must fill the surface,
// centred, with nothing clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <variant>

#include "CollectionRead.h"
#include "EntryConversion.h"
#include "FieldRead.h"
#include "Form.h"
#include "FormFit.h"
#include "LSystemRun.h"
#include "Render.h"
#include "StepFit.h"
#include "SystemFile.h"

namespace cherepakha {
namespace {

std::set<std::string> ExampleNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() == ".lsys") names.insert(entry.path().stem().string());
  }
  return names;
}

TEST(Examples, TheClassicsAreThere) {
  const std::set<std::string> names = ExampleNames();
  for (const char* name : {"dragon", "levy-c-curve", "koch-snowflake", "sierpinski-triangle",
                           "sierpinski-arrowhead", "hilbert", "peano", "gosper", "plant", "bush"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
}

TEST(Examples, EachDrawsOnTheSurfaceWithoutAnError) {
  for (const std::string& name : ExampleNames()) {
    SCOPED_TRACE(name);
    const std::string path = std::string(EXAMPLES_DIR) + "/" + name + ".lsys";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const SystemFileRead read = ReadSystemFile(bytes);
    ASSERT_FALSE(read.Error) << *read.Error;
    ASSERT_TRUE(read.File.Ahead && read.File.Right) << "each example has its step and angle";
    EXPECT_EQ(WriteSystemFile(read.File).Bytes, bytes.substr(bytes.find('\n') + 1))
        << "a comment line, then the file as the program writes it";

    LoadedActions loaded = LoadActions({TypeSystemFile{path}, PressButton{Button::Run}});
    ASSERT_FALSE(loaded.Error) << *loaded.Error;
    Form form(kDefaultClient);
    EXPECT_TRUE(RunActions(form, std::move(loaded.Actions)).empty()) << "an error report";

    // Black pixels inside the outline that start-up draws along the top row
    // and the left column.
    int drawn = 0;
    int left = kSurfaceSize, right = 0, top = kSurfaceSize, bottom = 0;
    for (int y = 1; y < kSurfaceSize; ++y) {
      for (int x = 1; x < kSurfaceSize; ++x) {
        if (form.Canvas().At(x, y) != kBlack) continue;
        ++drawn;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    EXPECT_GT(drawn, 1000);
    // Not a speck in a corner: the picture spans much of the surface one way.
    EXPECT_GE(std::max(right - left, bottom - top), kSurfaceSize * 2 / 5);
    EXPECT_TRUE(StepFits({}, ReadReal(*read.File.Right).Value, ReadReal(*read.File.Ahead).Value,
                         read.File.Expansion))
        << "the drawing leaves the surface";
  }
}

TEST(Examples, EachFitsCentredWithinTheMargin) {
  constexpr int64_t kMargin = kSurfaceFitMargin;
  constexpr int kFirst = static_cast<int>(kMargin);
  constexpr int kLast = kSurfaceSize - 1 - kFirst;
  for (const std::string& name : ExampleNames()) {
    SCOPED_TRACE(name);
    const std::string path = std::string(EXAMPLES_DIR) + "/" + name + ".lsys";
    LoadedActions loaded = LoadActions({TypeSystemFile{path}});
    ASSERT_FALSE(loaded.Error) << *loaded.Error;
    // A clean canvas: no outline from start-up where the margins must stay white.
    Form form(ClientSize{0, 0});
    ASSERT_TRUE(RunActions(form, std::move(loaded.Actions)).empty());
    const std::string givenStep = form.Fields.Ahead;
    const FormFit fit = FitFormCentred(form, kMargin);
    ASSERT_EQ(fit.Fit.Outcome, StepFitOutcome::Found);
    EXPECT_LE(fit.Fit.Passes, 3);
    ASSERT_TRUE(RunActions(form, {FitDrawing{}, PressButton{Button::Run}}).empty())
        << "an error report";
    EXPECT_EQ(form.Fields.Ahead, fit.Fit.StepText);
    EXPECT_NE(form.Fields.Ahead, givenStep) << "the fit changed nothing";

    int left = kSurfaceSize, right = -1, top = kSurfaceSize, bottom = -1;
    for (int y = 0; y < kSurfaceSize; ++y) {
      for (int x = 0; x < kSurfaceSize; ++x) {
        if (form.Canvas().At(x, y) != kBlack) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    // Nothing clipped: the margins are white on every side, so no line
    // reached the edge.
    EXPECT_GE(left, kFirst);
    EXPECT_LE(right, kLast);
    EXPECT_GE(top, kFirst);
    EXPECT_LE(bottom, kLast);
    // Centred within one pixel: the middle of the drawn box is the
    // surface's, 199.5, give or take one.
    EXPECT_LE(std::abs((left + right) - (kSurfaceSize - 1)), 2)
        << "columns " << left << " to " << right;
    EXPECT_LE(std::abs((top + bottom) - (kSurfaceSize - 1)), 2)
        << "rows " << top << " to " << bottom;
    // Filling: the limiting side spans at least 90 % of what the margins
    // leave.
    const int room = kLast - kFirst + 1;
    EXPECT_GE(std::max(right - left + 1, bottom - top + 1) * 10, room * 9)
        << "columns " << left << " to " << right << ", rows " << top << " to " << bottom;
  }
}

TEST(Examples, EachFitsCentredOnSurfacesOfOtherSizes) {
  // The fit takes the surface's size; a larger surface uses it unchanged.
  const FitArea areas[] = {{1000, 1000, DefaultFitMargin(1000, 1000)},
                           {640, 480, DefaultFitMargin(640, 480)}};
  for (const std::string& name : ExampleNames()) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + name + ".lsys";
    std::ifstream in(path, std::ios::binary);
    const SystemFileRead read = ReadSystemFile(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_FALSE(read.Error) << name;
    const double angle = ReadReal(*read.File.Right).Value;
    for (const FitArea& area : areas) {
      SCOPED_TRACE(name + " on " + std::to_string(area.Width) + " x " +
                   std::to_string(area.Height));
      ExpansionSource commands(read.File.Expansion);
      const StepFit fit = FitStep({}, angle, commands, FitPlace::Centred, area);
      ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
      ASSERT_TRUE(fit.Start);
      EXPECT_LE(fit.Passes, 3);
      const TTurtleState start{fit.Start->X, fit.Start->Y, 0, true};
      EXPECT_TRUE(StepFits(start, angle, fit.Step, commands, area));
      EXPECT_FALSE(StepFits(start, angle, fit.Step * 1.02, commands, area))
          << "a step 2 % larger fits as well";
    }
  }
}

// The shipped collection: every entry converts but the two that move without
// drawing, and each converted one, at a fitted step and at most 8 rounds,
// draws without an error report, in the renderer as in the converter.
TEST(Examples, TheCollectionDrawsAllButItsTwoMovesWithoutDrawing) {
  const std::string path = std::string(EXAMPLES_DIR) + "/classics.l";
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const CollectionRead read = ReadCollection(bytes);
  ASSERT_FALSE(read.Error);
  EXPECT_EQ(read.Entries.size(), 13u);
  std::set<std::string> refused;
  for (const CollectionEntry& entry : read.Entries) {
    SCOPED_TRACE(entry.Name);
    const EntryConversion conversion = ConvertEntry(entry);
    if (const auto* refusal = std::get_if<EntryRefusal>(&conversion)) {
      EXPECT_EQ(refusal->Kind, RefusalKind::MoveWithoutDrawing);
      refused.insert(entry.Name);
      continue;
    }
    const ConvertedEntry& converted = std::get<ConvertedEntry>(conversion);
    const uint32_t rounds = std::min<uint32_t>(converted.Expansion.Rounds, 8);
    LSystemExpansion expansion = converted.Expansion;
    expansion.Rounds = rounds;
    const double angle = ReadReal(converted.Angle).Value;
    const StepFit fit = FitStep({}, angle, expansion);
    ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
    LoadedActions loaded = LoadActions({TypeSystemFile{path, entry.Name, rounds},
                                        TypeText{Field::Ahead, fit.StepText},
                                        PressButton{Button::Run}});
    ASSERT_FALSE(loaded.Error) << *loaded.Error;
    Form form(kDefaultClient);
    EXPECT_TRUE(RunActions(form, std::move(loaded.Actions)).empty()) << "an error report";
    EXPECT_EQ(form.Fields.Right, converted.Angle);
  }
  EXPECT_EQ(refused, (std::set<std::string>{"SierpinskiG", "IslandsAndLakes"}));
}

}  // namespace
}  // namespace cherepakha

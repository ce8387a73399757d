// A ".l" collection in the window: opened by Ctrl+O, a drop or as the start
// file, its entries listed (the refused ones greyed, with the reason),
// filtered by typing, and the one chosen opened in the dialog "L-система"
// whose OK puts the converted system and its angle into the fields; a bad
// file named with its line, changing nothing.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include "CollectionDialog.h"
#include "CommandField.h"
#include "DropFile.h"
#include "FileActions.h"
#include "LSystemDialog.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "SurfaceView.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// Runs during static initialisation, so Qt has its application before the tests build widgets.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Three entries in differing layouts. Moves is refused for its G, and Dragon is the one with rules
// for letters other than F, so it shows whether the whole system arrives.
const char* const kCollection = R"(; of our own
Koch { Angle 6
  Axiom F--F--F
  F=F+F--F+F }
Moves {
  Angle 4
  Axiom F+G
}
Dragon {
  Angle 4
  Axiom FX
  X=X+YF+
  Y=-FX-Y
}
)";

// The texts the list shows, hidden ones left out, and whether each can be
// chosen.
std::string Shown(const QListWidget& list) {
  std::string shown;
  for (int i = 0; i < list.count(); ++i) {
    const QListWidgetItem* item = list.item(i);
    // A filter hides items rather than removing them, so count() still includes the hidden rows.
    if (item->isHidden()) continue;
    shown += item->text().toStdString();
    shown += (item->flags() & Qt::ItemIsSelectable) ? "\n" : " (greyed)\n";
  }
  return shown;
}

enum class Way { CtrlO, DropOnWindow, StartFile };

// Each way of opening gets a window of its own but has to end in the same field contents. The
// dialogs are handled while the opening call runs, and what they showed is kept in strings and
// compared afterwards.
TEST(WindowCollection, OpensEverywhereListsFiltersAndPutsTheChosenEntry) {
  const std::map<Way, const char*> ways = {
      {Way::CtrlO, "Ctrl+O"}, {Way::DropOnWindow, "a drop"}, {Way::StartFile, "the start file"}};
  const TempDir dir;
  const std::string path = dir.Write("curves.l", kCollection);
  for (const auto& [wayOfOpening, name] : ways) {
    // A copy: clang 14 lets no lambda capture a structured binding.
    const Way way = wayOfOpening;
    SCOPED_TRACE(name);
    TForm1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ahead->SetText("7");
    window.Right->SetText("1");
    window.Algo->SetText("FFF");
    QStringList filters;
    // Stands in for the file dialog: answers with the path at once and keeps the filters that were
    // offered.
    window.Files()->Choose = [&](const FileQuestion& question) {
      filters = question.Filters;
      return Q(path);
    };
    std::string listed;
    std::string filtered;
    std::string inDialog;
    const auto open = [&] {
      switch (way) {
        case Way::CtrlO: window.Files()->OpenCommandsAction->trigger(); break;
        case Way::DropOnWindow: DropFile(window.Image1, path); break;
        case Way::StartFile: window.Files()->OpenAfterStart(Q(path)); break;
      }
    };
    const auto chooseDragon = [&](CollectionDialog& list) {
      listed = Shown(*list.List);
      // Upper-case letters from the middle of the name: the filter matches anywhere and ignores
      // case.
      QTest::keyClicks(list.Filter, QStringLiteral("RAG"));
      filtered = Shown(*list.List);
      list.OkButton->click();
    };
    const auto acceptSystem = [&](LSystemDialog& dialog) {
      inDialog = dialog.Axiom->text().toStdString() + " " +
                 dialog.Rounds->text().toStdString() + " " +
                 dialog.Angle->text().toStdString();
      dialog.OkButton->click();
    };
    // Two dialogs follow each other within one opening. The inner call answers the list, the outer
    // one the system dialog after it; shown reports on the outer one, and the comparison of listed
    // fails if the list never came.
    const bool shown = HandleModalDuring<LSystemDialog>(
        [&] { HandleModalDuring<CollectionDialog>(open, chooseDragon, 5000); }, acceptSystem,
        5000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(listed,
              "Koch — рисуется, шагов: 8\n"
              "Moves — не рисуется: использует G — шаг без рисования, которого у черепахи нет "
              "(greyed)\n"
              "Dragon — рисуется, шагов: 17\n");
    EXPECT_EQ(filtered, "Dragon — рисуется, шагов: 17\n");
    // The trailing space ends the number, so 17 cannot match the start of 170.
    EXPECT_NE(inDialog.find("FX 17 "), std::string::npos) << inDialog;
    ASSERT_NE(window.Algo->System(), nullptr);
    // The signs are swapped against the file: X+YF+ becomes X-YF- and -FX-Y becomes +FX+Y. The 17
    // equals the step count that the list shows.
    EXPECT_EQ(*window.Algo->System(),
              (LSystemExpansion{{"FX", {{'X', "X-YF-"}, {'Y', "+FX+Y"}}}, 17}));
    // Angle 4 in the file divides the full turn: 360 / 4 = 90. The entry gives no step length, so
    // the 7 typed before stays.
    EXPECT_EQ(window.Right->Text(), "90");
    EXPECT_EQ(window.Ahead->Text(), "7");
    // Ctrl+O has to ask for a file, while the drop and the start file bring their path with them.
    if (way == Way::CtrlO) {
      EXPECT_TRUE(filters.contains(QStringLiteral("Коллекции L-систем (*.l)")));
    }
  }
}

TEST(WindowCollection, BadFileIsNamedWithItsLineAndChangesNothing) {
  const TempDir dir;
  const std::string path = dir.Write("bad.l", "A {\n  Angle 4\n  F+F\n}\n");
  TForm1 window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Algo->SetText("FFF");
  const SeenBox box = CloseErrorBoxDuring([&] { window.Files()->OpenAfterStart(Q(path)); }, 5000);
  ASSERT_TRUE(box.Shown);
  EXPECT_EQ(box.Text, "Не удалось прочитать систему из файла «" + path +
                          "»: Строка 3: правило без «=»: строка записи — это «Axiom s», "
                          "«Angle N» или «c=s».");
  EXPECT_EQ(window.Algo->System(), nullptr);
  EXPECT_EQ(window.Algo->Text(), "FFF");
}

// Cancelling the list, or a list whose every entry is refused, puts nothing.
TEST(WindowCollection, NothingChosenChangesNothing) {
  CollectionDialog refusedOnly(nullptr, QStringLiteral("x.l"),
                               {{QStringLiteral("A"), QStringLiteral("не рисуется"), false},
                                {QStringLiteral("B"), QStringLiteral("не рисуется"), false}});
  EXPECT_FALSE(refusedOnly.Chosen());
  EXPECT_FALSE(refusedOnly.OkButton->isEnabled());

  CollectionDialog list(nullptr, QStringLiteral("x.l"),
                        {{QStringLiteral("Alpha"), QStringLiteral("рисуется"), true},
                         {QStringLiteral("Beta"), QStringLiteral("не рисуется"), false},
                         {QStringLiteral("Gamma"), QStringLiteral("рисуется"), true}});
  // The first entry that can be chosen is chosen from the start. The number is its position in the
  // full list, so after filtering down to Gamma it is 2, although one row is visible.
  EXPECT_EQ(list.Chosen(), 0u);
  list.FilterBy(QStringLiteral("et"));  // only Beta, which cannot be chosen
  EXPECT_FALSE(list.Chosen());
  EXPECT_FALSE(list.OkButton->isEnabled());
  list.FilterBy(QStringLiteral("MM"));
  EXPECT_EQ(list.Chosen(), 2u);
  EXPECT_TRUE(list.OkButton->isEnabled());

  const TempDir dir;
  const std::string path = dir.Write("c.l", kCollection);
  TForm1 window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Algo->SetText("FFF");
  // Starts as true, so a false below must come from the call.
  bool opened = true;
  ASSERT_TRUE(HandleModalDuring<CollectionDialog>(
      [&] { opened = window.Files()->OpenCommandsFrom(Q(path)); },
      [](CollectionDialog& dialog) { dialog.reject(); }));
  EXPECT_FALSE(opened);
  EXPECT_EQ(window.Algo->System(), nullptr);
  EXPECT_EQ(window.Algo->Text(), "FFF");
}

}  // namespace
}  // namespace cherepakha

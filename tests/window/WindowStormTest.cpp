// A storm of random input on the window: keys, clicks, drags, drops, context
// menus and their actions, file dialogs opened and cancelled, error boxes and
// resizes, across every field and button, from a fixed seed. The window must
// live through it, and once it is cleared with known fields the surface and
// the panels are as at start and a square draws as in a fresh window.
//
// The window is reached only as a user reaches it: its controls by their
// names, its shortcuts, its menus and the dialogs it opens.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "OffscreenApplication.h"
#include "StatusBar.h"
#include "SurfaceView.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

constexpr unsigned kSeed = 20261216;
constexpr int kSteps = 4000;
// The storm stops early past this, so that a slow (sanitized) build still
// takes seconds, not minutes.
constexpr auto kMostTime = std::chrono::seconds(20);

// Closes whatever a step left open, as an impatient user would: a popup menu
// sometimes by choosing one of its actions, a dialog by cancelling it, an
// error box by its button, a progress dialog by cancelling the click. It runs
// on a timer, so it also reaches dialogs that run their own event loop.
class Closer : public QObject {
 public:
  explicit Closer(std::mt19937& random) : Random_(random) {
    Timer_.setInterval(5);
    connect(&Timer_, &QTimer::timeout, this, [this] { CloseOne(); });
    Timer_.start();
  }
  int MenuActions = 0;
  int Dialogs = 0;

  void CloseOne() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      std::vector<QAction*> enabled;
      for (QAction* action : menu->actions()) {
        if (action->isEnabled() && !action->isSeparator()) enabled.push_back(action);
      }
      menu->close();
      if (!enabled.empty() && Random_() % 2 == 0) {
        ++MenuActions;
        // Queued, so that a dialog it opens runs its loop outside this
        // timer's call, where the timer can still reach it.
        QTimer::singleShot(0, enabled[Random_() % enabled.size()], &QAction::trigger);
      }
      return;
    }
    if (auto* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++Dialogs;
      dialog->reject();
      return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
        ++Dialogs;
        dialog->reject();
      }
    }
  }

 private:
  std::mt19937& Random_;
  QTimer Timer_;
};

const std::array<std::string, kPanelCount> kStartPanels = {"X=  0", "Y=  0", "D=  0",
                                                           "Перо опущено", ""};

std::array<std::string, kPanelCount> Panels(const TForm1& form) {
  std::array<std::string, kPanelCount> texts;
  for (int i = 0; i < kPanelCount; ++i) texts[i] = form.StatusBar1->PanelText(i).toStdString();
  return texts;
}

void TypeInto(CommandField* field, const char* text) {
  field->Clear();
  QTest::keyClicks(field, QString::fromUtf8(text));
}

// Draws the square on a window with the given fields.
void DrawSquare(TForm1& form) {
  TypeInto(form.Ahead, "10");
  TypeInto(form.Right, "90");
  TypeInto(form.Loop, "4");
  TypeInto(form.Algo, "F+F+F+F");
  ASSERT_TRUE(ClickAndWait(form, form.Button5));
}

class Storm {
 public:
  Storm(TForm1& form, std::mt19937& random, const QString& folder)
      : Form_(form), Random_(random), Folder_(folder) {
    for (QWidget* widget :
         {static_cast<QWidget*>(form.Ahead), static_cast<QWidget*>(form.Right),
          static_cast<QWidget*>(form.Loop), static_cast<QWidget*>(form.Algo),
          static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.Button2),
          static_cast<QWidget*>(form.Button3), static_cast<QWidget*>(form.Button4),
          static_cast<QWidget*>(form.Button5), static_cast<QWidget*>(form.Image1),
          static_cast<QWidget*>(form.StatusBar1), static_cast<QWidget*>(&form)}) {
      Targets_.push_back(widget);
    }
    Fields_ = {form.Ahead, form.Right, form.Loop, form.Algo};
    QFile file(Folder_ + "/commands.txt");
    if (file.open(QIODevice::WriteOnly)) file.write("F[+F]F-F");
  }

  void Step() {
    QWidget* target = Targets_[Random_() % Targets_.size()];
    switch (Random_() % 10) {
      case 0:
      case 1:
      case 2: Key(target); break;
      case 3: Click(target); break;
      case 4: Drag(Fields_[Random_() % Fields_.size()]); break;
      case 5: Drop(target); break;
      case 6: ContextMenu(target); break;
      case 7: Resize(); break;
      case 8: Shortcut(); break;
      default: TypeText(target, QString::fromUtf8(Texts()[Random_() % Texts().size()]));
    }
    QApplication::processEvents();
  }

 private:
  static const std::vector<const char*>& Texts() {
    static const std::vector<const char*> texts = {
        "F", "+", "-", "[", "]", "10", "90", "3", "-7.5", "1e308", "$FF", "x", "Ж", " ", "F+F-[F]",
    };
    return texts;
  }

  QPoint Anywhere(QWidget* widget) {
    const int width = std::max(widget->width(), 1);
    const int height = std::max(widget->height(), 1);
    return {static_cast<int>(Random_() % width), static_cast<int>(Random_() % height)};
  }

  void Key(QWidget* target) {
    static const Qt::Key keys[] = {
        Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
        Qt::Key_End,       Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Space, Qt::Key_F,
        Qt::Key_Plus,      Qt::Key_Minus,  Qt::Key_1,    Qt::Key_9,     Qt::Key_BracketLeft,
        Qt::Key_A,         Qt::Key_C,      Qt::Key_V,    Qt::Key_X,     Qt::Key_Z,
        Qt::Key_Y,         Qt::Key_Insert, Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Escape,
    };
    static const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
    };
    QTest::keyClick(target, keys[Random_() % std::size(keys)],
                    modifiers[Random_() % std::size(modifiers)]);
  }

  // Types `text` one character at a time; QTest::keyClicks knows only
  // ASCII, so each character goes as a key event that carries it.
  static void TypeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &release);
    }
  }

  void Click(QWidget* target) {
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::MiddleButton,
                                              Qt::RightButton};
    const Qt::MouseButton button = buttons[Random_() % std::size(buttons)];
    if (Random_() % 4 == 0) {
      QTest::mouseDClick(target, button, Qt::NoModifier, Anywhere(target));
    } else {
      QTest::mouseClick(target, button, Qt::NoModifier, Anywhere(target));
    }
  }

  void Drag(QWidget* field) {
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, Anywhere(field));
    for (int i = 0; i < 3; ++i) QTest::mouseMove(field, Anywhere(field));
    // Now and then past an edge, where the field scrolls.
    const QPoint end = Random_() % 3 == 0 ? QPoint(-20, 5) : Anywhere(field);
    QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, end);
  }

  void Drop(QWidget* target) {
    QMimeData mime;
    switch (Random_() % 3) {
      case 0: mime.setText(QString::fromUtf8(Texts()[Random_() % Texts().size()])); break;
      case 1: mime.setUrls({QUrl::fromLocalFile(Folder_ + "/commands.txt")}); break;
      default: mime.setUrls({QUrl::fromLocalFile(Folder_ + "/missing.txt")}); break;
    }
    const QPoint at = Anywhere(target);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  void ContextMenu(QWidget* target) {
    const QPoint at = Anywhere(target);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // The surface's menu is made of the window's actions rather than a menu
    // of its own making; it is reached as its shortcuts are.
  }

  void Resize() {
    Form_.resize(static_cast<int>(Random_() % 900), static_cast<int>(Random_() % 700));
  }

  void Shortcut() {
    static const QKeySequence shortcuts[] = {QKeySequence(Qt::CTRL | Qt::Key_S),
                                             QKeySequence(Qt::CTRL | Qt::Key_O),
                                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)};
    QTest::keySequence(&Form_, shortcuts[Random_() % std::size(shortcuts)]);
  }

  TForm1& Form_;
  std::mt19937& Random_;
  QString Folder_;
  std::vector<QWidget*> Targets_;
  std::vector<CommandField*> Fields_;
};

TEST(WindowStorm, LivesThroughRandomInputAndClearsToItsStart) {
  std::mt19937 random(kSeed);
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QSize designed = form.size();

  int steps = 0;
  {
    Closer closer(random);
    Storm storm(form, random, folder.path());
    const auto start = std::chrono::steady_clock::now();
    for (; steps < kSteps && std::chrono::steady_clock::now() - start < kMostTime; ++steps) {
      storm.Step();
    }
    // The last click ends (or is cancelled by the closer) and every dialog goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Busy(); }, 60000));
    for (int i = 0; i < 10; ++i) {
      closer.CloseOne();
      QApplication::processEvents();
    }
    RecordProperty("steps", steps);
    RecordProperty("menu actions", closer.MenuActions);
    RecordProperty("dialogs closed", closer.Dialogs);
    std::printf("storm: %d steps, %d menu actions, %d dialogs closed\n", steps, closer.MenuActions,
                closer.Dialogs);
  }
  EXPECT_GE(steps, 1000) << "the storm was too short to mean much";

  // Cleared at its designed size, the window is as at start.
  form.resize(designed);
  QApplication::processEvents();
  ASSERT_TRUE(ClickAndWait(form, form.Button4));
  TForm1 fresh;
  fresh.resize(designed);
  fresh.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
  EXPECT_EQ(Panels(form), kStartPanels);
  EXPECT_TRUE(form.Image1->Image() == fresh.Image1->Image()) << "the cleared surface differs";

  // And a square draws as it does in a fresh window.
  DrawSquare(form);
  DrawSquare(fresh);
  EXPECT_EQ(Panels(form), Panels(fresh));
  EXPECT_TRUE(form.Image1->Image() == fresh.Image1->Image()) << "the square differs";
  EXPECT_EQ(form.Image1->Image().pixel(205, 200), 0xff000000u);
  EXPECT_EQ(form.Image1->Image().pixel(205, 205), 0xffffffffu);
}

}  // namespace
}  // namespace cherepakha

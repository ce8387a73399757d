/*
 * Drives the main window's picture and command file actions with real key, mouse and drop events,
 * and compares what they leave in files, the clipboard and the command field. The fixture answers
 * each file question with `Answer` and records it in `Asked`, so a test sets `Answer` before it
 * presses the shortcut. Where a failure is expected, a queued call closes the modal error box, and
 * snapshots of the folder taken before and after show whether a file was touched. Drawing clicks
 * are waited for, because the actions are disabled while one is running.
 */
#include "FileActions.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "FileSizeLimit.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "RenderMain.h"
#include "StatusBar.h"
#include "SurfaceView.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestImage.h"
#include "Unit1.h"
#include "Unprivileged.h"

namespace cherepakha {
namespace {

// Initialised for the effect of the call: the fixture holds a window as a member, and Qt needs its
// application object before any widget is made.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Every file under `folder` with its bytes; a folder shows as "(folder)".
std::map<std::string, std::string> FolderContent(const std::string& folder) {
  // Keyed by full path, so two snapshots are equal only when names and bytes both match, in
  // whatever order the folder was listed.
  std::map<std::string, std::string> content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    content[entry.path().string()] =
        entry.is_directory() ? "(folder)" : FileContent(entry.path().string());
  }
  return content;
}

// A command string with every kind of byte the interpreter meets: its five
// commands, other letters, Cyrillic, a tab and line ends.
const std::string kCommands = "F+F-[+FF]F\tX\xd0\x96\xd1\x8b Y--F\r\nF]\n";

// The window shown on the offscreen screen, with its file dialogs answered by
// the test: each question is kept and `Answer` is the path chosen.
class Files : public testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test sends keys to a
  // window that was never exposed.
  void SetUp() override {
    // The callback captures the fixture, which owns the window and so is there whenever the window
    // asks.
    Form1.Files()->Choose = [this](const FileQuestion& question) {
      Asked.push_back(question);
      return Answer;
    };
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
  }

  // Clears first, so the text replaces what the field held; then each character goes through the
  // field's own key handling.
  void Type(CommandField* field, const char* text) {
    field->Clear();
    QTest::keyClicks(field, QString::fromUtf8(text));
  }

  // A failed assertion leaves only this helper: the test is marked as failed but its next steps
  // still run.
  void Click(QPushButton* button) { ASSERT_TRUE(ClickAndWait(Form1, button)); }

  // A session with something of every button on the surface: a loop of
  // three, a command string with branches, and a step back across the centre.
  // SessionArguments are the renderer's arguments for the same session.
  void DrawSession() {
    // Fields keep their values between clicks. Ahead stays 37 for the loop and the command string
    // and becomes -123.5 only before the last click; Right goes from 90 to 30 after the loop.
    // SessionArguments changes each option at the same point, so the two must be edited together.
    Type(Form1.Ahead, "37");
    Type(Form1.Right, "90");
    Type(Form1.Loop, "3");
    Click(Form1.Button3);
    Type(Form1.Right, "30");
    Type(Form1.Algo, "F+F-[+FF]F[--FFF]+F");
    Click(Form1.Button5);
    Type(Form1.Ahead, "-123.5");
    Click(Form1.Button1);
  }
  // Options come before the command that uses them, in the order of the clicks. The views point at
  // string literals, so they stay valid in every copy of the vector.
  const std::vector<std::string_view> SessionArguments = {"--ahead",
                                                          "37",
                                                          "--right",
                                                          "90",
                                                          "--loop",
                                                          "3",
                                                          "loop",
                                                          "--right",
                                                          "30",
                                                          "--algo",
                                                          "F+F-[+FF]F[--FFF]+F",
                                                          "run",
                                                          "--ahead",
                                                          "-123.5",
                                                          "forward"};

  QImage Surface() const { return Form1.Image1->RgbCopy(); }

  // Returned as one array so that a test can compare all panels at once.
  std::array<std::string, kPanelCount> ShownPanels() const {
    std::array<std::string, kPanelCount> texts;
    for (int i = 0; i < kPanelCount; ++i) texts[i] = Form1.StatusBar1->PanelText(i).toStdString();
    return texts;
  }

  // Presses a shortcut in the window, made active first: shortcuts work only
  // in the active window, and a closed box leaves none active.
  void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Form1.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form1));
    // With no focused widget the key goes to the window itself, since a null widget cannot take
    // it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Form1, key,
                    modifiers);
  }

  TForm1 Form1;
  TempDir Dir;
  std::vector<FileQuestion> Asked;
  // Empty until a test sets it, which stands for a dialog closed without a choice.
  QString Answer;
};

// The renderer's image of a session with `args`, written by cherepakha-render's
// own code to `path`.
std::optional<TestImage> RendererImage(std::vector<std::string_view> args,
                                       const std::string& path) {
  // `args` is a copy, so the output option does not end up in the caller's SessionArguments.
  args.push_back("-o");
  args.push_back(path);
  // A non-zero result is a failed rendering; the caller has to check the optional before it reads
  // pixels.
  if (RenderMain(args) != 0) return std::nullopt;
  return ReadTestImage(path);
}

TEST_F(Files, SavedPictureIsTheRenderersImageOfTheSameSession) {
  DrawSession();
  // Read before the save, because choosing a file moves the folder that is proposed next.
  const QString firstFolder = Form1.Files()->LastFolder();
  Answer = Q(Dir.File("рисунок.png"));
  PressKeys(Qt::Key_S, Qt::ControlModifier);

  // Guards the indexing below. The filters are read with value(), which gives an empty string when
  // one is missing, so a short list fails the check and does not crash.
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Task, FileTask::SavePicture);
  EXPECT_EQ(Asked[0].Proposed, QDir(firstFolder).filePath(QStringLiteral("рисунок.png")));
  EXPECT_TRUE(Asked[0].Filters.value(0).endsWith(QStringLiteral("(*.png)")));
  EXPECT_TRUE(Asked[0].Filters.value(1).endsWith(QStringLiteral("(*.bmp)")));

  const std::optional<TestImage> saved = ReadTestImage(Dir.File("рисунок.png"));
  ASSERT_TRUE(saved) << "no PNG was saved";
  const std::optional<TestImage> rendered = RendererImage(SessionArguments, Dir.File("r.png"));
  const std::optional<TestImage> untouched = RendererImage({}, Dir.File("start.png"));
  ASSERT_TRUE(rendered && untouched);
  EXPECT_EQ(saved->Width, 400u);
  EXPECT_EQ(saved->Height, 400u);
  // Compared inside EXPECT_TRUE so that a mismatch prints a small grid of each image and not every
  // pixel of both.
  EXPECT_TRUE(saved->Pixels == rendered->Pixels)
      << "around the centre, saved:\n"
      << AsciiGrid(*saved, 180, 180, 240, 220) << "rendered:\n"
      << AsciiGrid(*rendered, 180, 180, 240, 220);
  // Two blank images would also be equal, so the count of black pixels must differ from that of a
  // session without commands.
  EXPECT_NE(CountBlack(*saved), CountBlack(*untouched)) << "the session drew nothing";
}

TEST_F(Files, PictureIsSavedAsBmpByItsName) {
  DrawSession();
  // The upper-case suffix checks that the format is chosen from the name without regard to case.
  const QString path = Q(Dir.File("Рисунок.BMP"));
  ASSERT_TRUE(Form1.Files()->SavePictureTo(path));
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), "bmp");
  const QImage saved = reader.read();
  // QImage's comparison also takes the pixel format into account, so the image read back is
  // brought to RGB32 before it is compared.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Surface());
}

TEST_F(Files, CopiedPictureIsTheSurfaceAsItWasThen) {
  DrawSession();
  const QImage copied = Surface();
  PressKeys(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  // Drawing on does not reach the picture already on the clipboard.
  Click(Form1.Button1);
  // Shows that the extra click did change the surface; otherwise the clipboard check below would
  // pass even for a picture that follows the surface.
  ASSERT_NE(Surface(), copied);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), copied);
}

TEST_F(Files, OpenedFileIsTheCommandFieldsTextByteForByte) {
  // Longer than the 32767 characters a line edit takes by default.
  std::string commands;
  while (commands.size() < 100'000) commands += kCommands;
  // kCommands has 26 bytes and is appended whole, so the loop ends at 3847 copies, 100022 bytes,
  // and never cuts a Cyrillic letter in half.
  Answer = Q(Dir.Write("команды.txt", commands));
  // Text already in the field must be replaced by the file's, not joined to it.
  Type(Form1.Algo, "FFFF");
  // The shortcut has to work from inside the field that it is about to fill.
  Form1.Algo->setFocus();
  const QString firstFolder = Form1.Files()->LastFolder();
  PressKeys(Qt::Key_O, Qt::ControlModifier);

  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Task, FileTask::OpenCommands);
  EXPECT_EQ(Asked[0].Proposed, firstFolder);
  // Command files, system files and collections show together at first.
  EXPECT_TRUE(Asked[0].Filters.value(0).endsWith(QStringLiteral("(*.txt *.lsys *.l)")))
      << Asked[0].Filters.value(0).toStdString();
  // EXPECT_TRUE with the two sizes keeps a failure from printing both long texts.
  EXPECT_TRUE(Form1.AlgoText() == commands)
      << "the field holds " << Form1.AlgoText().size() << " bytes of " << commands.size();

  // The folder is proposed again next time.
  PressKeys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[1].Task, FileTask::SaveCommands);
  // Not just the folder: the name of the file opened is proposed for saving too.
  EXPECT_EQ(Asked[1].Proposed, Q(Dir.File("команды.txt")));
}

// Before a person has chosen a folder, the dialogs propose the Pictures
// folder, or home when there is none; never the folder the program started
// in, which for an installed program is nobody's.
TEST(FirstFolder, IsPicturesElseHome) {
  // A plain TEST, because the fixture would build its window before HOME could be changed.
  TempDir home;
  const QByteArray savedHome = qgetenv("HOME");
  const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QByteArray::fromStdString(home.Path()));
  // Qt looks in this folder for the user's own setting of the Pictures folder, which could point
  // outside the temporary home.
  qunsetenv("XDG_CONFIG_HOME");
  {
    // Each window has its own block, so the first is gone before the Pictures folder is made and
    // the second starts with the folder in place.
    TForm1 withoutPictures;
    EXPECT_EQ(withoutPictures.Files()->LastFolder(), Q(home.Path()));
  }
  ASSERT_TRUE(QDir(Q(home.Path())).mkdir(QStringLiteral("Pictures")));
  {
    TForm1 withPictures;
    EXPECT_EQ(withPictures.Files()->LastFolder(), Q(home.File("Pictures")));
  }
  qputenv("HOME", savedHome);
  // The variable was removed above, so it is put back only if it had been set.
  if (!savedConfig.isNull()) qputenv("XDG_CONFIG_HOME", savedConfig);
}

// A line edit holds Unicode text, so bytes that are not UTF-8 come back as
// U+FFFD; enabled once the command field holds bytes.
TEST_F(Files, BytesThatAreNotUtf8GoInAndOutAsTheyAre) {
  // None of these is valid UTF-8: ff and fe occur in no sequence, 80 is a continuation without a
  // lead, and d0 is a lead cut off by the end of the text. Passing them through a QString would
  // turn them into U+FFFD and lose the original bytes.
  const std::string bytes = "F+\xff\xfe-F\x80[F]\xd0";
  ASSERT_TRUE(Form1.Files()->OpenCommandsFrom(Q(Dir.Write("latin1.txt", bytes))));
  EXPECT_EQ(Form1.AlgoText(), bytes);
  ASSERT_TRUE(Form1.Files()->SaveCommandsTo(Q(Dir.File("again.txt"))));
  EXPECT_EQ(FileContent(Dir.File("again.txt")), bytes);
}

TEST_F(Files, SavedCommandsAreTheFieldsBytesAndReplaceAnOlderFile) {
  Form1.SetAlgoText(kCommands);
  // The old file is longer than the 26 bytes saved over it, so a write that did not shorten the
  // file would leave some of the x's behind.
  const std::string path = Dir.Write("old.txt", std::string(1000, 'x'));
  Answer = Q(path);
  PressKeys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FileContent(path), kCommands);
  // The folder held one file before the save and must hold one after it.
  EXPECT_EQ(FolderContent(Dir.Path()).size(), 1u) << "a temporary file was left";
}

TEST_F(Files, FileDialogProposesThePictureAndItsNameFollowsTheTypeChosen) {
  // Replaces the fixture's answer with the real dialog, so `Asked` stays empty in this test.
  Form1.Files()->Choose = [this](const FileQuestion& question) {
    return ChooseWithFileDialog(&Form1, question);
  };
  // Opening a file from the test's folder makes that the folder proposed for the picture.
  ASSERT_TRUE(Form1.Files()->OpenCommandsFrom(Q(Dir.Write("a.txt", "F"))));
  std::string proposed;
  std::string chosen;
  // The first function blocks in the modal dialog and the second runs while it is open. What it
  // learns goes into the outer strings, which are checked after the dialog has closed.
  const bool shown = HandleModalDuring<QFileDialog>(
      [&] { PressKeys(Qt::Key_S, Qt::ControlModifier); },
      [&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0).toStdString();
        // The second type, BMP, chosen as a user would; then a name without
        // a suffix typed.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The two object names belong to Qt's own widget dialog. If either is not found, `chosen`
        // stays empty and the check of the BMP name fails.
        if (types != nullptr && name != nullptr) {
          QTest::keyClick(types, Qt::Key_Down);
          chosen = dialog.selectedFiles().value(0).toStdString();
          name->setText(QStringLiteral("дракон"));
        }
        // QFileDialog makes accept() protected, while it is public in QDialog; the call is
        // virtual, so the cast still reaches the file dialog's version.
        static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the button does
      });
  ASSERT_TRUE(shown) << "no file dialog";
  EXPECT_EQ(proposed, Dir.File("рисунок.png"));
  EXPECT_EQ(chosen, Dir.File("рисунок.bmp"));
  // The typed name had no suffix, so .bmp can only come from the type selected.
  EXPECT_EQ(QImageReader(Q(Dir.File("дракон.bmp"))).format(), "bmp");
}

TEST_F(Files, DialogClosedWithoutAPathDoesNothing) {
  Form1.SetAlgoText(kCommands);
  const auto before = FolderContent(Dir.Path());
  for (Qt::Key key : {Qt::Key_S, Qt::Key_O}) {
    // Form1 still asks for a path, but `Answer` is empty here; an error box would mean that the
    // empty path was tried as a file.
    const SeenBox box = CloseErrorBoxDuring([&] { PressKeys(key, Qt::ControlModifier); });
    EXPECT_FALSE(box.Shown);
  }
  // Shows that both shortcuts did ask, without which the unchanged text and folder would prove
  // nothing.
  EXPECT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Form1.AlgoText(), kCommands);
  EXPECT_EQ(FolderContent(Dir.Path()), before);
}

TEST_F(Files, ContextMenuOfTheSurfaceOffersTheFileActionsAndTheSystemDialog) {
  // With this policy Qt builds the menu from the widget's own actions, so the list below is what a
  // user sees, in the same order.
  EXPECT_EQ(Form1.Image1->contextMenuPolicy(), Qt::ActionsContextMenu);
  std::vector<std::string> entries;
  for (const QAction* action : Form1.Image1->actions()) {
    // QKeySequence::toString gives the portable form by default, so "Ctrl+S" does not depend on
    // the language of the system.
    entries.push_back(action->isSeparator() ? "---"
                                            : action->text().toStdString() + " " +
                                                  action->shortcut().toString().toStdString());
  }
  const std::vector<std::string> expected = {
      "Сохранить рисунок… Ctrl+S", "Копировать рисунок Ctrl+Shift+C", "---",
      "Открыть команды… Ctrl+O", "Сохранить команды… Ctrl+Shift+S", "---",
      "L-система… Ctrl+L"};
  EXPECT_EQ(entries, expected);
}

struct ShortcutCase {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  FileTask Task;
};

TEST_F(Files, ShortcutsWorkWhereverTheFocusIs) {
  const ShortcutCase shortcuts[] = {
      {Qt::Key_S, Qt::ControlModifier, FileTask::SavePicture},
      {Qt::Key_O, Qt::ControlModifier, FileTask::OpenCommands},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, FileTask::SaveCommands},
  };
  Form1.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form1));
  // Two fields that handle keys themselves and a button, each with three shortcuts: nine presses
  // in all.
  for (QWidget* focus : std::initializer_list<QWidget*>{Form1.Ahead, Form1.Algo, Form1.Button5}) {
    for (const ShortcutCase& c : shortcuts) {
      SCOPED_TRACE(focus->objectName().toStdString() + " " +
                   QKeySequence(c.Key | c.Modifiers).toString().toStdString());
      focus->setFocus();
      // Cleared for each press, so that exactly one question must come from this one.
      Asked.clear();
      QTest::keyClick(focus, c.Key, c.Modifiers);
      ASSERT_EQ(Asked.size(), 1u);
      EXPECT_EQ(Asked[0].Task, c.Task);
    }
  }
}

// Sends `data` to the window as a drag entering it over the surface and, when
// the window takes it, dropped there. Returns whether the drop was taken.
bool DragAndDrop(TForm1& window, QMimeData& data) {
  const QPointF over = window.Image1->geometry().center();
  QDragEnterEvent enter(over.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  return drop.isAccepted();
}

TEST_F(Files, DroppedFileIsOpenedAndOtherDropsAreRefused) {
  const std::string path = Dir.Write("dropped.txt", kCommands);
  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(Q(path))});
  // The same file twice: it is the number of files that must cause the refusal, as the file itself
  // is accepted below.
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(Q(path)), QUrl::fromLocalFile(Q(path))});
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/dragon.txt"))});
  QMimeData text;
  text.setText(QStringLiteral("F+F"));

  // Refused drops go first, while the field has not yet been filled by the accepted one.
  for (QMimeData* refused : {&two, &remote, &text}) {
    EXPECT_FALSE(DragAndDrop(Form1, *refused)) << refused->formats().join(',').toStdString();
  }
  ASSERT_TRUE(DragAndDrop(Form1, one));
  // The drop may be accepted before the file has been read, so the text is waited for and not
  // compared at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form1.AlgoText() == kCommands; }));
  EXPECT_TRUE(Asked.empty()) << "a drop asks nothing";
}

TEST_F(Files, StartFileFillsTheCommandField) {
  // A second window beside the fixture's. Its start file is given before it is shown, and the text
  // is then waited for through the event loop.
  TForm1 started;
  started.Files()->OpenAfterStart(Q(Dir.Write("start.txt", kCommands)));
  started.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return started.AlgoText() == kCommands; }));
}

TEST_F(Files, UnreadableStartFileIsReportedOverAnEmptyField) {
  TForm1 started;
  const QString path = Q(Dir.File("missing.txt"));
  // The box may open only after show() has returned, so the helper goes on waiting for up to ten
  // seconds.
  const SeenBox box = CloseErrorBoxDuring(
      [&] {
        started.Files()->OpenAfterStart(path);
        started.show();
      },
      10000);
  ASSERT_TRUE(box.Shown);
  EXPECT_EQ(box.Caption, "Cherepakha");
  EXPECT_EQ(box.Text, "Не удалось прочитать команды из файла «" + path.toStdString() +
                          "»: " + RussianErrorText(ENOENT) + ".");
  EXPECT_EQ(started.AlgoText(), "");
}

// A failure a row sets up in the test's folder; returns the path to use.
using FailureSetUp = std::function<std::string(const TempDir& dir)>;

struct FailureCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Frame;  // the text before the path
  FailureSetUp SetUp;
  // The test turns this into the Russian text expected after the path.
  int Reason;            // the errno whose text ends the box
  bool NeedsPermission;  // the row relies on file permissions, which root passes:
                         // run as an ordinary user
};

// The file is written before the folder is locked, as it could not be created afterwards. Mode
// 0500 leaves the owner reading and search, so FolderContent can still walk the folder, but a new
// file in it fails with EACCES.
std::string LockedFolder(const TempDir& dir) {
  std::filesystem::create_directory(dir.File("locked"));
  dir.Write("locked/old", "kept");
  chmod(dir.File("locked").c_str(), 0500);
  return dir.File("locked/new");
}

const FailureCase kFailures[] = {
    {"PictureIntoAFolderWithoutWritePermission", Qt::Key_S, Qt::ControlModifier,
     "Не удалось сохранить рисунок в файл", LockedFolder, EACCES, true},
    {"PictureOnAFolderName", Qt::Key_S, Qt::ControlModifier, "Не удалось сохранить рисунок в файл",
     [](const TempDir& dir) {
       // The folder has a picture's suffix, so the name is a valid choice of format and it is the
       // folder that stands in the way.
       std::filesystem::create_directory(dir.File("folder.png"));
       return dir.File("folder.png");
     },
     EISDIR, false},
    {"PictureIntoAMissingFolder", Qt::Key_S, Qt::ControlModifier,
     "Не удалось сохранить рисунок в файл",
     [](const TempDir& dir) { return dir.File("gone/рисунок.png"); }, ENOENT, false},
    {"CommandsIntoAFolderWithoutWritePermission", Qt::Key_S,
     Qt::ControlModifier | Qt::ShiftModifier, "Не удалось сохранить команды в файл", LockedFolder,
     EACCES, true},
    {"CommandsOnAFolderName", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
     "Не удалось сохранить команды в файл",
     [](const TempDir& dir) {
       std::filesystem::create_directory(dir.File("folder.txt"));
       return dir.File("folder.txt");
     },
     EISDIR, false},
    {"CommandsBelowAFileAsFolder", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
     "Не удалось сохранить команды в файл",
     [](const TempDir& dir) { return dir.Write("plain", "kept") + "/команды.txt"; }, ENOTDIR,
     false},
    {"OpenAMissingFile", Qt::Key_O, Qt::ControlModifier, "Не удалось прочитать команды из файла",
     [](const TempDir& dir) { return dir.File("vanished.txt"); }, ENOENT, false},
    {"OpenAFolder", Qt::Key_O, Qt::ControlModifier, "Не удалось прочитать команды из файла",
     [](const TempDir& dir) {
       // On Linux open() takes a folder for reading and it is read() that gives EISDIR, so a check
       // of the open alone would miss this row.
       std::filesystem::create_directory(dir.File("folder.txt"));
       return dir.File("folder.txt");
     },
     EISDIR, false},
    {"OpenAFileWithoutReadPermission", Qt::Key_O, Qt::ControlModifier,
     "Не удалось прочитать команды из файла",
     [](const TempDir& dir) {
       const std::string path = dir.Write("secret.txt", "FFFF");
       // Mode 0200 leaves only writing to the owner, so the file exists but cannot be opened for
       // reading.
       chmod(path.c_str(), 0200);
       return path;
     },
     EACCES, true},
};

// The test framework finds this by argument lookup and prints the row's name in failures; without
// it the struct would show as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.Name;
}

class FileFailure : public Files, public testing::WithParamInterface<FailureCase> {
 protected:
  // Runs before the fixture's members are destroyed, and so before the temporary folder goes. Rows
  // without a "locked" folder make chmod fail, which is ignored.
  void TearDown() override {
    // The folder must be writable again to be removed.
    chmod(Dir.File("locked").c_str(), 0700);
  }
};

TEST_P(FileFailure, IsShownInTheErrorBoxAndChangesNothing) {
  const FailureCase& c = GetParam();
  // An optional, so that only rows about permissions change user. It is filled before SetUp makes
  // the row's files and lasts until the test body ends, which covers the save or open under test.
  std::optional<Unprivileged> unprivileged;
  if (c.NeedsPermission) unprivileged.emplace(Dir.Path());
  DrawSession();
  Type(Form1.Algo, "F+F");
  const std::string path = c.SetUp(Dir);
  Answer = Q(path);
  // Taken after SetUp and before the shortcut, so that any difference later comes from the failed
  // action alone.
  const QImage surface = Surface();
  const auto panels = ShownPanels();
  const auto files = FolderContent(Dir.Path());

  const SeenBox box = CloseErrorBoxDuring([&] { PressKeys(c.Key, c.Modifiers); });
  ASSERT_TRUE(box.Shown) << "no error box";
  EXPECT_EQ(box.Caption, "Cherepakha");
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  const std::string frame = std::string(c.Frame) + " «" + path + "»: ";
  // Fatal, because substr() below throws when the text is shorter than the frame.
  ASSERT_EQ(box.Text.substr(0, frame.size()), frame) << box.Text;
  EXPECT_EQ(box.Text.substr(frame.size()), std::string(RussianErrorText(c.Reason)) + ".");

  EXPECT_EQ(Form1.AlgoText(), "F+F");
  EXPECT_EQ(Surface(), surface);
  EXPECT_EQ(ShownPanels(), panels);
  EXPECT_EQ(FolderContent(Dir.Path()), files) << "a file was left, changed or removed";
}

INSTANTIATE_TEST_SUITE_P(Rows, FileFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           // The names become part of the test names, so they must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.Name);
                         });

TEST_F(Files, FileBeingReplacedSurvivesASaveThatFails) {
  DrawSession();
  // Long enough that the command file cannot fit under the size limit set below.
  Form1.SetAlgoText(std::string(100'000, 'F'));
  const std::string picture = Dir.Write("рисунок.png", "the picture saved before");
  const std::string commands = Dir.Write("команды.txt", "F+F");
  const auto before = FolderContent(Dir.Path());

  const std::pair<const std::string*, Qt::KeyboardModifiers> saves[] = {
      {&picture, Qt::ControlModifier}, {&commands, Qt::ControlModifier | Qt::ShiftModifier}};
  for (const auto& save : saves) {
    SCOPED_TRACE(*save.first);
    Answer = Q(*save.first);
    SeenBox box;
    {
      // The limit lasts only for this block, so the checks after it run without it. The save has
      // to fail partway through writing, with EFBIG.
      const FileSizeLimit full(64);
      box = CloseErrorBoxDuring([&] { PressKeys(Qt::Key_S, save.second); });
    }
    ASSERT_TRUE(box.Shown);
    EXPECT_NE(box.Text.find(RussianErrorText(EFBIG)), std::string::npos) << box.Text;
    // Equality covers both the old contents and any temporary file: after a failed save there must
    // be none.
    EXPECT_EQ(FolderContent(Dir.Path()), before);
  }
}

TEST_F(Files, ActionsAndDropsWaitWhileAClickWorks) {
  // Shortcuts work in the active window only.
  Form1.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form1));
  Type(Form1.Ahead, "1");
  Type(Form1.Right, "1");
  // The largest 32-bit int, to keep the loop running far longer than the checks below need; it is
  // ended by the cancel button.
  Type(Form1.Loop, "2147483647");
  // A bare mouse click, because Click() would wait for the loop to end.
  QTest::mouseClick(Form1.Button3, Qt::LeftButton);
  // The click has returned while the work goes on, which is what lets the test send more events in
  // between.
  ASSERT_TRUE(Form1.Busy());
  for (const QAction* action : Form1.Image1->actions()) {
    if (!action->isSeparator()) {
      EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
  }
  QTest::keyClick(&Form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Asked.empty()) << "a save was asked for while the surface is being drawn";
  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(Q(Dir.Write("dropped.txt", kCommands)))});
  EXPECT_FALSE(DragAndDrop(Form1, one));

  // The progress dialog may not exist yet, so the pointer is tested before its visibility.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Form1.Progress() && Form1.Progress()->isVisible(); }, 20000));
  QPushButton* cancel = Form1.Progress()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
  // The drop refused during the work must not be kept and opened afterwards.
  EXPECT_EQ(Form1.AlgoText(), "");

  PressKeys(Qt::Key_S, Qt::ControlModifier);
  // Exactly one: the shortcut pressed during the work was dropped, not put off until now.
  EXPECT_EQ(Asked.size(), 1u) << "the actions are back once the click has ended";
  // The same data that was refused above, so only the end of the work can explain the different
  // answer.
  EXPECT_TRUE(DragAndDrop(Form1, one));
}

}  // namespace
}  // namespace cherepakha

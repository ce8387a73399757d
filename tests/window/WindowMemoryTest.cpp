// The window under a real limit on its address space. The test runs this
// binary again as a child process, under RLIMIT_AS from its start; the child
// shows the window and then lowers the limit to what it uses at that moment
// plus a little, opens a command file that fits, pastes into the command
// field until memory runs out and opens a file far too large for it. Each
// refusal must show the error box and change nothing in the field, and the
// window must then draw a square as a window that never ran short does, and
// close as usual. The child's own checks decide its exit status.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "FileActions.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "Sanitized.h"
#include "StatusBar.h"
#include "SurfaceView.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Set in the child's environment: this binary then plays the window.
constexpr char kChildVariable[] = "CHEREPAKHA_WINDOW_UNDER_MEMORY_LIMIT";
// The limit the child starts under. Two windows shown on the offscreen
// platform, one of them having drawn, used 90 MiB of address space under a
// limit of 160 or 200 MiB (where glibc makes do without a second arena) and
// 154 MiB under 256 MiB or more; they still started under 96 MiB, and under
// 64 MiB the libraries could not even be mapped. A few times that leaves
// room for other machines' fonts and plugins.
constexpr rlim_t kStartLimit = rlim_t{512} << 20;
// What the child leaves itself beyond what it uses once the window is shown.
constexpr rlim_t kHeadroom = rlim_t{64} << 20;
constexpr int kMiB = 1 << 20;
// A file that fits in the headroom, a piece to paste again and again, and a
// file far larger than the headroom.
constexpr int kFittingFile = 8 * kMiB;
constexpr int kPastePiece = 4 * kMiB;
constexpr off_t kHugeFile = off_t{1} << 30;
// The pastes stop here even if memory never ran out, which fails the test.
constexpr int kMostPastes = 100;

// The address space this process uses now, from the kernel's account, in
// bytes; 0 when it cannot be read.
rlim_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 10) << 10;
  }
  return 0;
}

void TypeInto(CommandField* field, const char* text) {
  field->Clear();
  QTest::keyClicks(field, QString::fromUtf8(text));
}

// Fills a window's fields for the square and shows it.
void ShowForSquare(TForm1& form) {
  form.resize(kClientWidth, kClientHeight);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TypeInto(form.Ahead, "100");
  TypeInto(form.Right, "90");
  TypeInto(form.Algo, "F+F+F+F");
}

std::array<std::string, kPanelCount> Panels(const TForm1& form) {
  std::array<std::string, kPanelCount> texts;
  for (int i = 0; i < kPanelCount; ++i) texts[i] = form.StatusBar1->PanelText(i).toStdString();
  return texts;
}

// Whether the command field holds `size` bytes, every one an 'F'; read from
// the field's own bytes, since a copy may not fit.
bool AlgoIsAllF(TForm1& form, size_t size) {
  bool same = false;
  form.UseAlgoBytes([&](const std::string& bytes) {
    same = bytes.size() == size && bytes.find_first_not_of('F') == std::string::npos;
  });
  return same;
}

// The child: the window's side of the test.
void PlayTheWindow() {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string fitting = folder.filePath("fitting.txt").toStdString();
  std::ofstream(fitting, std::ios::binary) << std::string(kFittingFile, 'F');
  const std::string huge = folder.filePath("huge.txt").toStdString();
  // Sparse: a gigabyte to read that takes no room on the disk.
  const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, kHugeFile), 0);
  close(fd);

  // The square as a window that never ran short draws it.
  TForm1 reference;
  ShowForSquare(reference);
  ASSERT_TRUE(ClickAndWait(reference, reference.Button5));

  TForm1 form;
  ShowForSquare(form);
  const rlim_t start = AddressSpace();
  ASSERT_GT(start, 0u);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  limit.rlim_cur = limit.rlim_max = std::min(limit.rlim_max, start + kHeadroom);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  std::printf("address space with the windows shown: %llu MiB; limit: %llu MiB\n",
              static_cast<unsigned long long>(start >> 20),
              static_cast<unsigned long long>(limit.rlim_cur >> 20));

  // A file that fits opens.
  SeenBox box =
      CloseErrorBoxDuring([&] { form.Files()->OpenCommandsFrom(QString::fromStdString(fitting)); });
  ASSERT_FALSE(box.Shown) << box.Text;
  ASSERT_TRUE(AlgoIsAllF(form, kFittingFile));

  // A key typed into a system whose text (a quarter of a gigabyte) is far
  // larger than the headroom: its long work runs out on its thread, and the
  // edit is refused with the error box, the field showing the system as it
  // was; undo gives back the file's text.
  form.Algo->SetSystem({{"F", {{'F', "FF"}}}, 28});
  ASSERT_NE(form.Algo->System(), nullptr);
  form.Algo->setFocus();
  QTest::keyClick(form.Algo, Qt::Key_Home);
  box = CloseErrorBoxDuring([&] {
    QTest::keyClick(form.Algo, Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Busy(); }, 60000));
  });
  ASSERT_TRUE(box.Shown) << "the text fitted";
  EXPECT_EQ(box.Text, "Не хватило памяти: команды в поле остались как были.");
  EXPECT_NE(form.Algo->System(), nullptr);
  EXPECT_EQ(form.Algo->Model().Cursor(), 0u);
  EXPECT_FALSE(form.Algo->Model().ReadOnly());
  QTest::keyClick(form.Algo, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(AlgoIsAllF(form, kFittingFile));

  // Pasting at the end until memory runs out: the paste that does not fit is
  // refused with the error box, and the field keeps what it had.
  QGuiApplication::clipboard()->setText(QString(kPastePiece, QLatin1Char('F')));
  form.Algo->setFocus();
  QTest::keyClick(form.Algo, Qt::Key_End);
  int pastes = 0;
  for (; pastes < kMostPastes; ++pastes) {
    box = CloseErrorBoxDuring([&] { QTest::keyClick(form.Algo, Qt::Key_V, Qt::ControlModifier); });
    if (box.Shown) break;
  }
  std::printf("pastes of %d MiB before memory ran out: %d; the error box said: %s\n",
              kPastePiece / kMiB, pastes, box.Text.c_str());
  ASSERT_TRUE(box.Shown) << "memory never ran out";
  EXPECT_GT(pastes, 0) << "no paste fitted at all";
  EXPECT_NE(box.Text.find("Не хватило памяти"), std::string::npos) << "said in the window's words";
  EXPECT_EQ(box.Caption, kApplicationTitle);
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_TRUE(AlgoIsAllF(form, kFittingFile + size_t{kPastePiece} * pastes));
  QGuiApplication::clipboard()->clear();

  // A file far too large is refused as a file, and the field is as it was.
  box = CloseErrorBoxDuring([&] { form.Files()->OpenCommandsFrom(QString::fromStdString(huge)); });
  std::printf("opening a file of %lld MiB: %s\n", static_cast<long long>(kHugeFile >> 20),
              box.Text.c_str());
  ASSERT_TRUE(box.Shown);
  EXPECT_EQ(box.Text, "Не удалось прочитать команды из файла «" + huge + "»: недостаточно памяти.");
  EXPECT_TRUE(AlgoIsAllF(form, kFittingFile + size_t{kPastePiece} * pastes));

  // The window still works: the square, typed over everything, draws as in
  // the window that never ran short.
  form.Algo->setFocus();
  QTest::keyClick(form.Algo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form.Algo, "F+F+F+F");
  box = CloseErrorBoxDuring([&] { ASSERT_TRUE(ClickAndWait(form, form.Button5)); });
  EXPECT_FALSE(box.Shown) << box.Text;
  EXPECT_EQ(Panels(form), Panels(reference));
  EXPECT_TRUE(form.Image1->Image() == reference.Image1->Image()) << "the square differs";
}

// What became of a child: its exit status, or 128 plus the signal that
// ended it, and what it printed.
struct ChildEnd {
  int Status = -1;
  std::string Output;
};

// Runs this binary's test again in a child process under kStartLimit, its
// output and errors gathered through a pipe, and kills it past `timeout`.
ChildEnd RunChild(std::chrono::seconds timeout) {
  int output[2];
  if (pipe(output) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    // Only calls that are safe between fork and exec.
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    const rlimit limit{kStartLimit, kStartLimit};
    setrlimit(RLIMIT_AS, &limit);
    setenv(kChildVariable, "1", 1);
    char filter[] = "--gtest_filter=WindowMemory.*";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    execv(self, argv);
    _exit(127);
  }
  close(output[1]);
  ChildEnd end;
  if (child < 0) {
    close(output[0]);
    return end;
  }
  fcntl(output[0], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (true) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0) end.Output.append(buffer, got);
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.Output += "\n(killed after the time-out)";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  char buffer[4096];
  ssize_t got;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0) end.Output.append(buffer, got);
  close(output[0]);
  end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return end;
}

TEST(WindowMemory, RunningOutIsReportedChangesNothingAndTheWindowGoesOn) {
  if (std::getenv(kChildVariable) != nullptr) {
    PlayTheWindow();
    return;
  }
#ifdef CHEREPAKHA_SANITIZED
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and cannot start under "
                  "a limit on it, and it stops the program instead of throwing std::bad_alloc";
#endif
  const ChildEnd end = RunChild(std::chrono::seconds(120));
  EXPECT_EQ(end.Status, 0) << end.Output;
  // What the child measured, for whoever reads the log: its own lines, not
  // its test runner's.
  std::istringstream lines(end.Output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("MiB") != std::string::npos) std::printf("%s\n", line.c_str());
  }
}

}  // namespace
}  // namespace cherepakha

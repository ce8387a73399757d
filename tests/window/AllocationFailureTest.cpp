// The window's pieces when an allocation fails. Long work: work that cannot
// be given its thread ends at once and says why, and work that runs out on
// its thread, even for its report, reports it in words; and work waited for
// when the application quits. The command field's kept X11 selection: a
// copy that does not fit keeps nothing. A binary of its own, as it replaces
// operator new.
#include "LongWork.h"

#include <atomic>
#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "FailingNew.h"
#include "FieldModel.h"
#include "OffscreenApplication.h"
#include "SelectionMimeData.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// What a finished work told its caller.
struct Ending {
  bool Called = false;
  std::optional<std::string> Report;
};

class LongWorkTest : public ::testing::Test {
 protected:
  // Starts `work` and notes its ending in Ended.
  bool Start(ControlledWork work) {
    return Work.Start(QStringLiteral("Работаю…"), std::move(work),
                      [this](std::optional<std::string> report) {
                        Ended = {true, std::move(report)};
                      });
  }

  QWidget Window;
  LongWork Work{Window};
  Ending Ended;
};

TEST_F(LongWorkTest, WorkThatCannotBeStartedEndsAtOnceAndSaysWhy) {
  bool ran = false;
  int busyChanges = 0;
  QObject::connect(&Work, &LongWork::BusyChanged, [&](bool) { ++busyChanges; });
  // The first allocation is the work's own, before its thread exists.
  FailAllocation(1);
  EXPECT_TRUE(Start([&](RunControl&) {
    ran = true;
    return std::optional<std::string>();
  }));
  FailAllocation(0);
  EXPECT_TRUE(Ended.Called) << "the caller would wait for good";
  EXPECT_EQ(Ended.Report, "Out of memory.");
  EXPECT_FALSE(Work.Busy());
  EXPECT_EQ(busyChanges, 0);
  EXPECT_FALSE(ran);

  // The next work starts and ends as usual.
  Ended = {};
  ASSERT_TRUE(Start([&](RunControl&) {
    ran = true;
    return std::optional<std::string>();
  }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ended.Called; }, 10000));
  EXPECT_TRUE(ran);
  EXPECT_EQ(Ended.Report, std::nullopt);
  EXPECT_EQ(busyChanges, 2);
}

TEST_F(LongWorkTest, WorkThatRunsOutOfMemoryReportsItInWords) {
  const LongWork::Outcome outcome = Work.Wait(
      QStringLiteral("Работаю…"),
      [](RunControl&) -> std::optional<std::string> { throw std::bad_alloc(); });
  EXPECT_TRUE(outcome.Started);
  EXPECT_EQ(outcome.Report, "Out of memory.");
  EXPECT_FALSE(Work.Busy());
}

// Work that fails when memory is short, so short that its report's words do
// not fit either, still ends, and says what ran out.
TEST_F(LongWorkTest, WorkWhoseErrorReportDoesNotFitReportsOutOfMemory) {
  const LongWork::Outcome outcome = Work.Wait(
      QStringLiteral("Работаю…"), [](RunControl&) -> std::optional<std::string> {
        const std::runtime_error error("Не удалось записать файл");
        // The next allocation is the report's copy of the message.
        FailAllocation(1);
        throw error;
      });
  FailAllocation(0);
  EXPECT_TRUE(outcome.Started);
  EXPECT_EQ(outcome.Report, "Out of memory.");
  EXPECT_FALSE(Work.Busy());
}

// The application quitting (the window closed before the progress dialog
// shows) ends every event loop, Wait's too. Wait's callers hand the work
// references to their own locals, so it returns only once the work has
// ended: stopped, and told as cancelled.
TEST_F(LongWorkTest, WaitLeftByTheApplicationQuittingStopsTheWorkFirst) {
  std::atomic<bool> working{false};
  std::atomic<bool> ended{false};
  bool endedBeforeReturn = false;
  LongWork::Outcome outcome;
  // Quits once the work is under way.
  QTimer quit;
  QObject::connect(&quit, &QTimer::timeout, [&] {
    if (working) QCoreApplication::exit(0);
  });
  quit.start(1);
  QTimer::singleShot(0, [&] {
    outcome = Work.Wait(QStringLiteral("Работаю…"), [&](RunControl& control) {
      working = true;
      while (control.Continue(0, 1)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ended = true;
      return std::optional<std::string>();
    });
    endedBeforeReturn = ended;
  });
  // As the program's own loop runs; it ends once the application quits.
  QCoreApplication::exec();
  EXPECT_TRUE(working);
  EXPECT_TRUE(endedBeforeReturn) << "Wait returned while the work went on";
  EXPECT_TRUE(outcome.Started);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_FALSE(Work.Busy());
}

TEST(KeptSelection, ACopyThatDoesNotFitKeepsNothingAndThrowsNothing) {
  FieldModel model;
  model.ReplaceAll(std::string(100, 'F'));
  model.SelectAll();
  const QObject owner;
  SelectionMimeData fits(&owner, &model);
  fits.Keep();
  EXPECT_EQ(fits.text(), QString(100, QLatin1Char('F')));

  SelectionMimeData failing(&owner, &model);
  // The copy of the hundred selected bytes is the first allocation.
  FailAllocation(1);
  EXPECT_NO_THROW(failing.Keep());
  FailAllocation(0);
  EXPECT_FALSE(failing.Follows(&owner));
  EXPECT_EQ(failing.text(), QString());
}

}  // namespace
}  // namespace cherepakha

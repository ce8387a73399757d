#pragma once

// The QApplication that window tests run in.

#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace cherepakha {

// Runs the tests of a binary inside a QApplication on Qt's offscreen platform,
// whatever display the machine has. The application is made only when tests
// run, not when they are merely listed.
class OffscreenApplication : public ::testing::Environment {
 public:
  explicit OffscreenApplication(QByteArray scaleFactor) : ScaleFactor_(std::move(scaleFactor)) {}

  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the window remembers (the pace of a run) go to a folder of
    // this binary's own, so that no run of the tests changes the next one
    // or the user's own settings.
    ConfigHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome_->path()));
    if (ScaleFactor_.isEmpty()) {
      qunsetenv("QT_SCALE_FACTOR");
    } else {
      qputenv("QT_SCALE_FACTOR", ScaleFactor_);
    }
    Application_ = std::make_unique<QApplication>(Argc_, Argv_);
  }

  void TearDown() override {
    Application_.reset();
    ConfigHome_.reset();
  }

 private:
  QByteArray ScaleFactor_;
  std::unique_ptr<QTemporaryDir> ConfigHome_;
  char Name_[16] = "cherepakha-test";
  int Argc_ = 1;
  char* Argv_[2] = {Name_, nullptr};
  std::unique_ptr<QApplication> Application_;
};

// Registers the application once per binary; every test file calls it, and
// the first call's scale factor holds ("" for Qt's own).
inline bool UseOffscreenApplication(const char* scaleFactor = "") {
  static const bool registered =
      (::testing::AddGlobalTestEnvironment(new OffscreenApplication(scaleFactor)), true);
  return registered;
}

}  // namespace cherepakha

#pragma once

// Runs part of a test as an ordinary user when the suite runs as root, so
// that the checks of file permissions, which root passes, are made on every
// machine that runs the suite, CI and fresh roots included.

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cherepakha {

// While it lives, a process that runs as root acts as the user "nobody" (its
// effective user and group ids, no supplementary groups), and `folder` with
// everything in it belongs to that user, so the test can make files there
// and then be refused by their permissions. For anyone else it does nothing.
// glibc changes the ids of every thread of the process at once, so work
// handed to another thread meanwhile is refused too.
class Unprivileged {
 public:
  explicit Unprivileged(const std::string& folder) {
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    const uid_t user = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t group = nobody != nullptr ? nobody->pw_gid : 65534;
    Chown(folder, user, group);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      Chown(entry.path().string(), user, group);
    }
    const int count = getgroups(0, nullptr);
    Groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && getgroups(count, Groups_.data()) != count) Fail("getgroups");
    if (setgroups(0, nullptr) != 0) Fail("setgroups");
    if (setegid(group) != 0) Fail("setegid");
    if (seteuid(user) != 0) Fail("seteuid");
    Dropped_ = true;
  }
  ~Unprivileged() {
    if (!Dropped_) return;
    // Back in the order that each step needs the privilege the next gives up.
    if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(Groups_.size(), Groups_.data()) != 0) {
      std::terminate();  // the rest of the suite would run with the wrong identity
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  static void Chown(const std::string& path, uid_t user, gid_t group) {
    if (lchown(path.c_str(), user, group) != 0) Fail("lchown " + path);
  }
  [[noreturn]] static void Fail(const std::string& what) {
    throw std::runtime_error("cannot act as an ordinary user: " + what + " failed");
  }

  std::vector<gid_t> Groups_;
  bool Dropped_ = false;
};

}  // namespace cherepakha

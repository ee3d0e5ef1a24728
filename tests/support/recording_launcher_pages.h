#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <mutex>

#include "launcher/launcher_pages.h"

namespace vintra {

// Launcher pages for tests: a state the test sets, and every page operation recorded in order as
// one text, the operation's name followed by its arguments in parentheses:
//   "LoadDashboard()", "LoadGunnyLoginForm(2005, Player01, -1)", "EnterGameFromLocal(abc)".
// Operations are recorded on whichever thread calls them; `onUiThread()` tells whether every one
// of them ran on the UI thread, as the real launcher requires.
class RecordingLauncherPages : public LauncherPages {
 public:
  explicit RecordingLauncherPages(TMainState state = TMainState::Main) : state_(state) {}

  TMainState State() const override { return state_; }
  // Every recorded operation counts as a page load.
  std::uint64_t PageNumber() const override {
    const std::lock_guard guard(lock_);
    return static_cast<std::uint64_t>(calls_.size());
  }
  void setState(TMainState state) { state_ = state; }

  void LoadDashboard() override { record(QStringLiteral("LoadDashboard()")); }
  void LoadGunnyLoginForm(const QString& err, const QString& username,
                          const QString& save) override {
    record(QStringLiteral("LoadGunnyLoginForm(%1, %2, %3)").arg(err, username, save));
  }
  void LoadLoginCloneForm() override { record(QStringLiteral("LoadLoginCloneForm()")); }
  void LoadServerSelector() override { record(QStringLiteral("LoadServerSelector()")); }
  void EnterGameFromLocal(const QString& username) override {
    record(QStringLiteral("EnterGameFromLocal(%1)").arg(username));
  }
  void OpenGameClient() override { record(QStringLiteral("OpenGameClient()")); }

  QStringList calls() const {
    const std::lock_guard guard(lock_);
    return calls_;
  }
  bool onUiThread() const { return onUiThread_; }

 private:
  void record(const QString& call) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
      onUiThread_ = false;
    }
    const std::lock_guard guard(lock_);
    calls_.append(call);
  }

  std::atomic<TMainState> state_;
  mutable std::mutex lock_;
  QStringList calls_;
  std::atomic<bool> onUiThread_{true};
};

}  // namespace vintra

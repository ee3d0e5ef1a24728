#pragma once

#include <QStringList>
#include <memory>

#include "ports/shell.h"

namespace vintra {

// A shell for tests: records what would have gone to the desktop, in order. Programs start
// unless the test says they cannot.
class RecordingShell : public Shell {
 public:
  void openExternal(const QString& url) override { opened_.append(url); }
  bool runElevated(const QString& program) override {
    elevated_.append(program);
    return programsStart_;
  }
  void failToStartPrograms() { programsStart_ = false; }

  const QStringList& opened() const { return opened_; }
  const QStringList& elevated() const { return elevated_; }

 private:
  QStringList opened_;
  QStringList elevated_;
  bool programsStart_ = true;
};

// Installs a fresh RecordingShell for the life of the guard, then puts the previous shell back.
class ScopedShell {
 public:
  ScopedShell() {
    auto fake = std::make_unique<RecordingShell>();
    fake_ = fake.get();
    previous_ = installShell(std::move(fake));
  }
  ~ScopedShell() { installShell(std::move(previous_)); }
  ScopedShell(const ScopedShell&) = delete;
  ScopedShell& operator=(const ScopedShell&) = delete;

  RecordingShell& fake() { return *fake_; }
  RecordingShell* operator->() { return fake_; }

 private:
  RecordingShell* fake_;
  std::unique_ptr<Shell> previous_;
};

}  // namespace vintra

#pragma once

#include <QStringList>
#include <memory>

#include "ports/shell.h"
#include "support/scoped_fake.h"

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
using ScopedShell = ScopedFake<RecordingShell, Shell, &installShell>;

}  // namespace vintra

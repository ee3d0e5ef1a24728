#pragma once

#include <QString>
#include <memory>

namespace vintra {

// What Vintra hands to the desktop: web addresses for the user's default browser, and the
// updater script, which runs with administrator rights after the user agrees to elevate. The
// program installs the desktop implementation; tests install a recording fake. An address that
// cannot be opened leaves only a log line.
class Shell {
 public:
  virtual ~Shell() = default;

  // Opens the address in the user's default browser.
  virtual void openExternal(const QString& url) = 0;
  // Starts the program (a full path) with an elevation prompt, without waiting for it. False
  // (and a log line) when it could not be started.
  virtual bool runElevated(const QString& program) = 0;
};

// The shell the process uses. Until one is installed, requests are only logged.
Shell& shell();

// Replaces the process's shell; returns the previous one. Null installs the logging default.
// Swap only while no other thread uses it.
std::unique_ptr<Shell> installShell(std::unique_ptr<Shell> replacement);

}  // namespace vintra

#pragma once

#include <QString>
#include <memory>

namespace vintra {

// What Vintra asks of the operating system. The program uses the Linux implementation; tests
// install fakes.
class OsServices {
 public:
  virtual ~OsServices() = default;

  // Vintra's own data folder ("Vintra" inside the user's application-data folder).
  virtual QString dataFolder() const = 0;
  // The user's Documents folder.
  virtual QString documentsFolder() const = 0;
  // The machine's device id as a 36-character upper-case GUID without braces: the same on every
  // run, Vintra's own (no other program derives the same one), and revealing nothing of the
  // machine's raw ids.
  virtual QString deviceId() const = 0;
  // The id earlier versions of Vintra gave this machine (its raw machine id as a GUID, or the
  // all-zero GUID without one): data written under it is still this machine's. Empty when there
  // is none to recognise.
  virtual QString formerDeviceId() const { return {}; }
  // The login name of the user who runs the process, or a fixed placeholder.
  virtual QString userName() const = 0;
};

// The services the process uses. Until one is installed this is the Linux implementation.
OsServices& osServices();

// Replaces the process's services (tests); returns the previous ones. Null installs the Linux
// implementation again. Swap only while no other thread uses the services.
std::unique_ptr<OsServices> installOsServices(std::unique_ptr<OsServices> services);

}  // namespace vintra

#pragma once

#include <QString>
#include <QStringList>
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
  // The device id of this machine and user as a 36-character upper-case GUID without braces: the
  // same on every run, Vintra's own (no other program derives the same one), revealing nothing of
  // the machine's raw ids, and out of reach of the machine's other users.
  virtual QString deviceId() const = 0;
  // The ids earlier versions of Vintra gave this machine: data written under one of them is still
  // this machine's and this user's. Empty when there are none to recognise.
  virtual QStringList formerDeviceIds() const { return {}; }
  // The login name of the user who runs the process, or a fixed placeholder.
  virtual QString userName() const = 0;
};

// The services the process uses. Until one is installed this is the Linux implementation.
OsServices& osServices();

// Replaces the process's services (tests); returns the previous ones. Null installs the Linux
// implementation again. Swap only while no other thread uses the services.
std::unique_ptr<OsServices> installOsServices(std::unique_ptr<OsServices> services);

}  // namespace vintra

#pragma once

#include <QStringList>

#include "ports/os_services.h"

namespace vintra {

// Data under $XDG_DATA_HOME (default ~/.local/share), the device id from /etc/machine-id.
class LinuxOsServices : public OsServices {
 public:
  // The files tried in turn for the machine id (tests point these at their own files).
  explicit LinuxOsServices(QStringList machineIdFiles = {"/etc/machine-id",
                                                         "/var/lib/dbus/machine-id"});

  QString dataFolder() const override;
  QString documentsFolder() const override;
  // The first readable machine id (32 hexadecimal digits) as an upper-case GUID, 8-4-4-4-12.
  // A machine without one gets the all-zero GUID, so the program still starts.
  QString deviceId() const override;
  // The effective user's login name, else $USER, else "unknown"; at most 1024 characters.
  QString userName() const override;

 private:
  QStringList machineIdFiles_;
};

}  // namespace vintra

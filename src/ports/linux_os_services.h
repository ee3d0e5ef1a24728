#pragma once

#include <QByteArray>
#include <QStringList>
#include <mutex>
#include <optional>

#include "ports/os_services.h"

namespace vintra {

// The file in the data folder that keeps a machine id of Vintra's own making for a machine that
// has none readable: 32 hexadecimal digits and a line end, as in /etc/machine-id.
inline constexpr QLatin1String kKeptMachineIdFileName("machine-id");

// Data under $XDG_DATA_HOME (default ~/.local/share), the device id derived from /etc/machine-id.
class LinuxOsServices : public OsServices {
 public:
  // The files tried in turn for the machine id (tests point these at their own files).
  explicit LinuxOsServices(QStringList machineIdFiles = {"/etc/machine-id",
                                                         "/var/lib/dbus/machine-id"});

  QString dataFolder() const override;
  QString documentsFolder() const override;
  // DeviceIdFromMachineId (device_id.h) of the first readable machine id (32 hexadecimal digits).
  // A machine without one gets a random machine id, made once and kept owner-only in the data
  // folder (kKeptMachineIdFileName), so it keeps its device id from run to run; when it cannot be
  // kept the id holds for this run only. Worked out on the first call, the same afterwards.
  QString deviceId() const override;
  // The first readable machine id as an upper-case GUID, else the all-zero GUID.
  QString formerDeviceId() const override;
  // The effective user's login name, else $USER, else "unknown"; at most 1024 characters.
  QString userName() const override;

 private:
  QByteArray machineId() const;
  std::optional<QByteArray> systemMachineId() const;

  QStringList machineIdFiles_;
  mutable std::once_flag deviceIdOnce_;
  mutable QString deviceId_;
};

}  // namespace vintra

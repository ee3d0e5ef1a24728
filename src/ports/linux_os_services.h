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
// The file in the data folder that keeps the user's device secret: 64 hexadecimal digits (32
// random bytes) and a line end, owner-only.
inline constexpr QLatin1String kDeviceSecretFileName("device-secret");

// Data under $XDG_DATA_HOME (default ~/.local/share), the device id derived from /etc/machine-id.
class LinuxOsServices : public OsServices {
 public:
  // The files tried in turn for the machine id (tests point these at their own files).
  explicit LinuxOsServices(QStringList machineIdFiles = {"/etc/machine-id",
                                                         "/var/lib/dbus/machine-id"});

  QString dataFolder() const override;
  QString documentsFolder() const override;
  // DeviceIdFromMachineAndUser (device_id.h) of the first readable machine id (32 hexadecimal
  // digits) and the user's device secret. The secret is made once and kept owner-only in the data
  // folder (kDeviceSecretFileName). A machine without a machine id gets a random one, made once and
  // kept the same way (kKeptMachineIdFileName). Either keeps the device id from run to run; when
  // one cannot be kept the id holds for this run only. Worked out on the first call, the same
  // afterwards.
  QString deviceId() const override;
  // The ids earlier versions gave this machine: its machine id derived alone
  // (DeviceIdFromMachineId), and the raw first readable machine id as an upper-case GUID, else
  // the all-zero GUID.
  QStringList formerDeviceIds() const override;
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

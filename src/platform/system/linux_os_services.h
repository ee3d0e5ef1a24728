#pragma once

#include "platform/os_services.h"

namespace vintra {

// Data under $XDG_DATA_HOME (default ~/.local/share), the device id from /etc/machine-id.
class LinuxOsServices : public OsServices {
 public:
  QString dataFolder() const override;
  QString documentsFolder() const override;
  QString deviceId() const override;
  QString userName() const override;
};

}  // namespace vintra

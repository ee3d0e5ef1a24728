#pragma once

#include <QDBusConnection>
#include <QtGlobal>
#include <optional>

namespace vintra {

// Keeps the desktop from going idle (screen saver, idle sleep) while the object lives: an
// org.freedesktop.ScreenSaver inhibitor on the session bus. The program holds one for its whole
// run. Without a session bus, or without a screen saver service on it, it writes a log line and
// holds nothing: the machine may then sleep as usual.
class KeepAwake {
 public:
  explicit KeepAwake(const QDBusConnection& bus = QDBusConnection::sessionBus());
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  bool holding() const { return cookie_.has_value(); }

 private:
  QDBusConnection bus_;
  std::optional<quint32> cookie_;
};

}  // namespace vintra

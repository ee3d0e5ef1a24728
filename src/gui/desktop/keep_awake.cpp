/*
 * Asks the session's screen saver service for an inhibitor on construction and gives it back on
 * destruction. The cookie from the reply links the two calls and stays empty when the first one
 * fails.
 */
#include "gui/desktop/keep_awake.h"

#include <QDBusMessage>
#include <QDBusReply>

#include "base/log.h"

namespace vintra {

namespace {

QDBusMessage ScreenSaverCall(const QString& method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                        QStringLiteral("/org/freedesktop/ScreenSaver"),
                                        QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

KeepAwake::KeepAwake(const QDBusConnection& bus) : bus_(bus) {
  if (!bus_.isConnected()) {
    VtLog(QStringLiteral("Keep-awake: no session bus, the system may go idle"));
    return;
  }
  QDBusMessage inhibit = ScreenSaverCall(QStringLiteral("Inhibit"));
  inhibit << QStringLiteral("Vintra") << QStringLiteral("The game launcher is running");
  // Waits for the answer, because the release needs its cookie. An error, or a reply of another
  // type, counts as invalid.
  const QDBusReply<quint32> reply = bus_.call(inhibit);
  if (!reply.isValid()) {
    VtLog(QStringLiteral("Keep-awake: no inhibitor, the system may go idle: ") +
          reply.error().message());
    return;
  }
  cookie_ = reply.value();
}

KeepAwake::~KeepAwake() {
  if (!cookie_) return;
  QDBusMessage release = ScreenSaverCall(QStringLiteral("UnInhibit"));
  release << *cookie_;
  // Sent without waiting for an answer, so a slow service does not hold up the destructor.
  bus_.call(release, QDBus::NoBlock);
}

}  // namespace vintra

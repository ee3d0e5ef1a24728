#include "app/quiet_terminal.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QStringView>

namespace vintra {

namespace {

struct HarmlessMessage {
  QtMsgType type;
  QLatin1String text;
  // The message is the text itself, or starts with it (the rest names a path).
  bool whole;
  // The only platform on which it means no harm; empty for all of them.
  QLatin1String platform;
};

constexpr HarmlessMessage kHarmlessMessages[] = {
    // Qt WebEngine reports that QTWEBENGINE_DISABLE_SANDBOX is set. Vintra sets it itself when it
    // runs as root, where Chromium's sandbox cannot start.
    {QtInfoMsg, QLatin1String("Sandboxing disabled by user."), true, {}},
    // A session without XDG_RUNTIME_DIR (su, sudo, a bare X server): Qt then uses a private
    // folder of its own under /tmp, and everything works as usual.
    {QtWarningMsg,
     QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "),
     false,
     {}},
    // The offscreen platform has no OpenGL at all, so Qt WebEngine says it found none and Chromium
    // draws in software, as it is meant to there. On a real display the same lines tell of a
    // graphics driver that fails, and they are kept.
    {QtWarningMsg,
     QLatin1String("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context "
                   "creation failed."),
     true, QLatin1String("offscreen")},
    {QtWarningMsg, QLatin1String("No suitable graphics backend found"), true,
     QLatin1String("offscreen")},
};

QtMessageHandler previousHandler = nullptr;

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!IsKnownHarmlessMessage(type, message, QGuiApplication::platformName())) {
    previousHandler(type, context, message);
  }
}

// The message without the line ends that some of them carry at their end.
QStringView WithoutLineEnds(const QString& message) {
  QStringView text(message);
  while (text.endsWith(u'\n')) text.chop(1);
  return text;
}

}  // namespace

bool IsKnownHarmlessMessage(QtMsgType type, const QString& message, const QString& platform) {
  const QStringView text = WithoutLineEnds(message);
  for (const HarmlessMessage& harmless : kHarmlessMessages) {
    if (type == harmless.type && (harmless.platform.isEmpty() || platform == harmless.platform) &&
        (harmless.whole ? text == harmless.text : text.startsWith(harmless.text))) {
      return true;
    }
  }
  return false;
}

void LeaveOutKnownHarmlessMessages() { previousHandler = qInstallMessageHandler(HandleMessage); }

}  // namespace vintra

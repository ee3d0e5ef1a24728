/*
 * Connects the player page's script to the program and keeps the page where it is. The script
 * calls flashHost on the web channel, which passes the call to TakeCall; that checks the page's
 * address and emits the call as request text. Navigation elsewhere and new windows are refused and
 * logged.
 */
#include "gui/flash_player_page.h"

#include <QWebChannel>

#include "base/log.h"
#include "codec/external_call.h"
#include "gui/browser_profile.h"
#include "gui/flash_player_scheme.h"

namespace vintra {
namespace {

// The object the page's script calls through its web channel.
class FlashHostObject : public QObject {
  Q_OBJECT

 public:
  FlashHostObject(FlashPlayerPage& page, QObject* parent) : QObject(parent), page_(page) {}

 public Q_SLOTS:
  void flashCall(const QString& name, const QJsonArray& arguments) { page_.TakeCall(name, arguments); }

 private:
  FlashPlayerPage& page_;
};

}  // namespace

FlashPlayerPage::FlashPlayerPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
  auto* channel = new QWebChannel(this);
  // The page's script finds the object under this name. The page owns the channel and the channel
  // owns the object, so the object's reference to the page stays valid.
  channel->registerObject(QStringLiteral("flashHost"), new FlashHostObject(*this, channel));
  setWebChannel(channel);
  TrustPinnedCertificates(this);
}

void FlashPlayerPage::TakeCall(const QString& name, const QJsonArray& arguments) {
  // Checked at each call, because the channel belongs to the page object and not to the address it
  // shows.
  if (url() != FlashPlayerScheme::PageUrl()) {
    VtLog(QStringLiteral("Flash call refused from ") + url().toDisplayString());
    return;
  }
  Q_EMIT flashCall(WriteInvokeRequest({name, arguments}));
}

bool FlashPlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // Frames inside the page are refused too, whatever their address.
  if (isMainFrame && url == FlashPlayerScheme::PageUrl()) return true;
  VtLog(QStringLiteral("Flash player navigation refused: ") + url.toDisplayString());
  return false;
}

QWebEnginePage* FlashPlayerPage::createWindow(WebWindowType) {
  VtLog(QStringLiteral("Flash player pop-up refused"));
  // Null tells the web engine that no window was made.
  return nullptr;
}

// The player's warnings and errors are kept; its chatter is not.
void FlashPlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                               const QString& message, int,
                                               const QString& sourceId) {
  if (level == InfoMessageLevel) return;
  VtLog(QStringLiteral("[%1] %2").arg(sourceId, message));
}

}  // namespace vintra

#include "flash_player_page.moc"

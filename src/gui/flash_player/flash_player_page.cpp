/*
 * Hosts the Flash player's page and controls what leaves it. Script calls arrive through the web
 * channel at TakeCall and go out as the flashCall signal. Navigations and pop-ups both end in
 * openForUser, which sends a web address to the user's browser if the user has just acted, and
 * otherwise logs a refusal. The page itself stays on the player's address throughout.
 */
#include "gui/flash_player/flash_player_page.h"

#include <QWebChannel>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "base/log.h"
#include "codec/flash_packet.h"
#include "gui/browser/browser_profile.h"
#include "gui/browser/user_input_watch.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "net/web_address.h"
#include "ports/shell.h"

namespace vintra {
namespace {

// The object the page's script calls through its web channel.
class FlashHostObject : public QObject {
  Q_OBJECT

 public:
  // Keeps a plain reference to the page, which is valid because the page owns the channel and the
  // channel owns this object.
  FlashHostObject(FlashPlayerPage& page, QObject* parent) : QObject(parent), page_(page) {}

 public Q_SLOTS:
  void flashCall(const QString& name, const QJsonArray& arguments) { page_.TakeCall(name, arguments); }

 private:
  FlashPlayerPage& page_;
};

// How long after a click or key press in the player an address it opens counts as the user's.
constexpr std::chrono::milliseconds kUserActionWindow{5000};

}  // namespace

FlashPlayerPage::FlashPlayerPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
  // A script's pop-up needs the user's click, as in a browser.
  settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  // Lets a movie start its sound and video without waiting for a click.
  settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  connect(this, &QWebEnginePage::newWindowRequested, this, &FlashPlayerPage::openPopup);
  connect(this, &QWebEnginePage::loadFinished, this, &FlashPlayerPage::onLoadFinished);
  auto* channel = new QWebChannel(this);
  // The page's script finds the object under this name, so the two must change together.
  channel->registerObject(QStringLiteral("flashHost"), new FlashHostObject(*this, channel));
  setWebChannel(channel);
  TrustPinnedCertificates(this);
  // Comes last, so that the signals, the channel and the certificate rules are in place before the
  // page can run a script or finish loading.
  load(FlashPlayerScheme::PageUrl());
}

void FlashPlayerPage::onLoadFinished(bool ok) {
  // The signal goes out once at most: a failed load leaves the flag unset for a later one, and a
  // reload after a success is ignored.
  if (!ok || playerPageLoaded_ || url() != FlashPlayerScheme::PageUrl()) return;
  playerPageLoaded_ = true;
  Q_EMIT playerPageLoaded();
}

void FlashPlayerPage::TakeCall(const QString& name, const QJsonArray& arguments) {
  // The channel belongs to the page object, not to one address, so the address is checked at each
  // call.
  if (url() != FlashPlayerScheme::PageUrl()) {
    VtLog(QStringLiteral("Flash call refused from ") + url().toDisplayString());
    return;
  }
  Q_EMIT flashCall(WriteInvokeRequest({name, arguments}));
}

bool FlashPlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // The player's own address is accepted in the main frame only; in a subframe it is refused like
  // the rest.
  if (isMainFrame && url == FlashPlayerScheme::PageUrl()) return true;
  if (isMainFrame) {
    // A link gives no word here on who started it, so false leaves the decision to the recorded
    // input.
    openForUser(url, false);
  } else {
    VtLog(QStringLiteral("Flash player navigation refused: ") + url.toDisplayString());
  }
  return false;
}

void FlashPlayerPage::openPopup(QWebEngineNewWindowRequest& request) {
  openForUser(request.requestedUrl(), request.isUserInitiated());
}

void FlashPlayerPage::openForUser(const QUrl& url, bool userInitiated) {
  // A pop-up the engine already credits to the user does not use up the recorded press, as the
  // second test is then skipped. A page without a view gives a null widget, for which no input is
  // ever found.
  const bool userActed =
      userInitiated || UserInputWatch::instance().takeRecentInputOn(QWebEngineView::forPage(this),
                                                                    kUserActionWindow);
  if (IsWebAddress(url) && userActed) {
    // The player writes an address without variables with an empty query ("...?").
    QUrl address = url;
    // A null query removes the question mark as well: "page?" becomes "page", while "page?a=1"
    // stays as it is.
    if (address.hasQuery() && address.query().isEmpty()) address.setQuery(QString());
    shell().openExternal(address.toString(QUrl::FullyEncoded));
  } else {
    VtLog(QStringLiteral("Flash player navigation refused: ") + url.toDisplayString());
  }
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

#include "gui/browser/launcher_web_page.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

#include "base/log.h"
#include "base/masked_address.h"
#include "gui/browser/browser_profile.h"
#include "gui/browser/page_trust.h"
#include "gui/browser/user_input_watch.h"
#include "launcher/launcher_size.h"
#include "ports/shell.h"

namespace vintra {

namespace {

QString AddressText(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

bool IsStatus200(const QWebEngineLoadingInfo& info) {
  return info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
         info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
         info.errorCode() == 200;
}

bool IsServiceAddress(const QUrl& url) {
  return AddressFilter::ForService().allowsScriptCalls(AddressText(url));
}

// How soon after the user's press a navigation counts as the user's own.
constexpr std::chrono::milliseconds kUserActionWindow{1000};

// A refused address goes to the default browser only when the user asked for it.
void HandToDefaultBrowser(const QString& address, bool byUserAction) {
  if (MayHandToDefaultBrowser(address, byUserAction)) {
    shell().openExternal(ExternalAddress(address));
  } else {
    VtLog(QStringLiteral("Refused, and not handed to the default browser: ") + address);
  }
}

}  // namespace

void RequestLogger::interceptRequest(QWebEngineUrlRequestInfo& info) {
  VtLog(QString::fromStdString(MaskedAddress(AddressText(info.requestUrl()).toStdString())));
}

LauncherWebPage::LauncherWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), trust_(new PageTrust(this, &IsServiceAddress)) {
  // A child of the page, so it lives as long as the page does.
  setUrlRequestInterceptor(new RequestLogger(this));
  TrustPinnedCertificates(this);
  connect(this, &QWebEnginePage::newWindowRequested, this, &LauncherWebPage::openPopup);
  connect(trust_, &PageTrust::trustedLoadEnded, this, [this](const QWebEngineLoadingInfo& info) {
    if (IsStatus200(info)) Q_EMIT serviceLoadedWithStatus200();
  });
}

bool LauncherWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool) {
  // The engine does not tell a form's GET from its POST; both count as form posts here.
  const QString address = AddressText(url);
  if (AddressFilter::ForService().allowsNavigation(address, type == NavigationTypeFormSubmitted)) {
    return true;
  }
  // Script navigations arrive as link clicks too: only one that follows the user's own press on
  // this page's view is the user's.
  const bool byUserAction =
      type == NavigationTypeLinkClicked && UserInputWatch::instance().takeRecentInputOn(
                                               QWebEngineView::forPage(this), kUserActionWindow);
  HandToDefaultBrowser(address, byUserAction);
  return false;
}

void LauncherWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel,
                                               const QString& message, int,
                                               const QString& sourceId) {
  VtLogFormat(QStringLiteral("[%s] %s]"), sourceId, message);
}

void LauncherWebPage::openPopup(QWebEngineNewWindowRequest& request) {
  const QString address = AddressText(request.requestedUrl());
  if (!AddressFilter::ForService().allowsPopup(address)) {
    HandToDefaultBrowser(address, request.isUserInitiated());
    return;
  }
  auto* window = new QWebEngineView();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setContextMenuPolicy(Qt::NoContextMenu);
  auto* popup = new LauncherWebPage(profile(), window);
  window->setPage(popup);
  request.openIn(popup);
  const QSize requested = request.requestedGeometry().size();
  window->resize(requested.isEmpty() ? kLauncherClientSize : requested);
  window->show();
}

}  // namespace vintra

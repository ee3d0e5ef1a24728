#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include "launcher/address_filter.h"

namespace vintra {

// Writes the address of every request a page makes (pages, scripts, images...) to the log, with
// the service keys it carries masked.
class RequestLogger final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

class PageTrust;

// A page of the launcher's browser: it opens only the addresses the filter allows, hands a refused
// web address to the user's default browser when the user asked for it (a link followed right after
// the user's press on the view, a pop-up the engine says the user opened; the others are logged),
// opens allowed pop-ups in windows of their own, logs every request and every console entry
// ("[<source>] <message>]"), and accepts a self-signed certificate only when it is the one pinned
// for its origin. It trusts the documents it commits at the service's own origins.
class LauncherWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  LauncherWebPage(QWebEngineProfile* profile, QObject* parent);

  // Whether the page now shows a document of the service (AddressFilter::allowsScriptCalls).
  const PageTrust& trust() const { return *trust_; }

 Q_SIGNALS:
  // A document of the service finished loading with HTTP status 200, and the page was decided
  // trusted.
  void serviceLoadedWithStatus200();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;

 private:
  void openPopup(QWebEngineNewWindowRequest& request);

  PageTrust* trust_;
};

}  // namespace vintra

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

// A page of the launcher's browser: it opens only the addresses the filter allows and hands the
// others to the user's default browser, opens allowed pop-ups in windows of their own, logs every
// request and every console entry ("[<source>] <message>]"), and accepts a self-signed
// certificate only when it is the one pinned for its origin.
class LauncherWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  LauncherWebPage(QWebEngineProfile* profile, QObject* parent);

 Q_SIGNALS:
  // The main frame finished loading with HTTP status 200.
  void loadedWithStatus200();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;

 private:
  void openPopup(QWebEngineNewWindowRequest& request);
};

}  // namespace vintra

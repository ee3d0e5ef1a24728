#pragma once

#include <QJsonArray>
#include <QWebEnginePage>

namespace vintra {

// The page a Flash player control plays its movie in. It shows only the players' page of the
// player scheme: every other navigation and every pop-up is refused and logged (a movie opens no
// address by itself). It takes the movie's script calls from its own channel, only while it shows
// that page, and hands each on as the <invoke> request text a Flash player writes.
class FlashPlayerPage : public QWebEnginePage {
  Q_OBJECT

 public:
  FlashPlayerPage(QWebEngineProfile* profile, QObject* parent);

  // What the page's channel object calls; public for the channel only.
  void TakeCall(const QString& name, const QJsonArray& arguments);

 Q_SIGNALS:
  void flashCall(const QString& request);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;
};

}  // namespace vintra

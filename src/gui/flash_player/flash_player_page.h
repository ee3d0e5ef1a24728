#pragma once

#include <QJsonArray>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

namespace vintra {

// The page a Flash player control plays its movie in. It shows only the players' page of the
// player scheme. A web address the movie opens (a top-up page, say) goes to the user's browser, but
// only right after the user clicked or typed in the player; every other navigation and pop-up is
// refused and logged. It takes the movie's script calls from its own channel, only while it shows
// that page, and hands each on as the <invoke> request text a Flash player writes. The page
// compiles the player's code as soon as it has loaded, before any movie is given, so a page loaded
// in advance (without a view) starts its movie at once once it is shown.
class FlashPlayerPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // Starts loading the players' page.
  FlashPlayerPage(QWebEngineProfile* profile, QObject* parent);

  // Whether the players' page has loaded; `playerPageLoaded` tells when.
  bool IsPlayerPageLoaded() const { return playerPageLoaded_; }

  // What the page's channel object calls; public for the channel only.
  void TakeCall(const QString& name, const QJsonArray& arguments);

 Q_SIGNALS:
  void flashCall(const QString& request);
  void playerPageLoaded();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;

 private:
  void openPopup(QWebEngineNewWindowRequest& request);
  // Hands a web address to the user's browser when the user has just acted in the player.
  void openForUser(const QUrl& url, bool userInitiated);
  void onLoadFinished(bool ok);

  bool playerPageLoaded_ = false;
};

}  // namespace vintra

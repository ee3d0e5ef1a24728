#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QWebEngineNewWindowRequest>
#include <functional>
#include <QWebEnginePage>

namespace vintra {

// The page a Flash player control plays its movie in. It shows only the players' page of the
// player scheme. A web address the movie opens (a top-up page, say) goes to the user's browser, but
// only right after the user clicked or typed in the player; every other navigation and pop-up is
// refused and logged. It takes the movie's script calls and network requests from its own channel,
// only while it shows that page: each call goes on as the <invoke> request text a Flash player
// writes, each request to the request handler.
class FlashPlayerPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // Starts a request of the movie and returns where the page reads its answer.
  using RequestHandler = std::function<QUrl(const QJsonObject& request)>;

  FlashPlayerPage(QWebEngineProfile* profile, QObject* parent);

  void SetRequestHandler(RequestHandler handler) { requestHandler_ = std::move(handler); }
  // The user clicked or typed in the player's view.
  void NoteUserInput() { lastUserInput_.start(); }

  // What the page's channel object calls; public for the channel only.
  void TakeCall(const QString& name, const QJsonArray& arguments);
  QString TakeRequest(const QJsonObject& request);

 Q_SIGNALS:
  void flashCall(const QString& request);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;

 private:
  void openPopup(QWebEngineNewWindowRequest& request);
  // Hands a web address to the user's browser when the user has just acted in the player.
  void openForUser(const QUrl& url, bool userInitiated);

  RequestHandler requestHandler_;
  QElapsedTimer lastUserInput_;
};

}  // namespace vintra

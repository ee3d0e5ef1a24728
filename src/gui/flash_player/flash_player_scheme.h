#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vintra {

// The private address space of the Flash players: their page, the player code, and the movies
// they play, all served from this process. Movies are handed over from memory, so a plain movie
// never touches the disk, and only the players' own page may read them.
//   vintra-player://player/index.html      the page that plays one movie
//   vintra-player://player/code/<file>     a file of the player code folder
//   vintra-player://player/movie/<token>   a movie published by a control
class FlashPlayerScheme : public QWebEngineUrlSchemeHandler {
 public:
  // Registers the scheme with the browser engine; call once before the QApplication exists.
  static void Register();

  // The origin every player page has.
  static QUrl Origin();
  static QUrl PageUrl();

  // Serves the code files found in `folder`; raises FileError when the folder holds no readable
  // player code.
  explicit FlashPlayerScheme(const QString& codeFolder, QObject* parent = nullptr);

  // Makes the movie readable at the address returned until it is withdrawn.
  QUrl Publish(const QByteArray& movie);
  void Withdraw(const QUrl& movieUrl);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  // File name -> full path, for the files of the player code folder.
  QHash<QString, QString> codeFiles_;
  QByteArray page_;
  QByteArray pageScript_;
  QByteArray channelScript_;
  // Token -> movie bytes. The bytes are shared, not copied, with the control that published them.
  QHash<QString, QByteArray> movies_;
};

}  // namespace vintra

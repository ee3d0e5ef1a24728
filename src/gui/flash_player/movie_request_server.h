#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include "game/movie_requests.h"

namespace vintra {

// The player page's web requests, over plain HTTP on 127.0.0.1, so that answers reach the page
// through the browser's own network pipe, at a browser's speed. The page posts each request to
// address(): one line of JSON {"method","url","headers":[[name,value],...]}, then the request's
// body. Native code makes the request (movie_requests.h) and answers with status 200 and either
// - "X-Movie-Answer": the percent-encoded JSON {"status","url","redirected","headers":[[n,v],...]}
//   of the real answer, whose body follows, chunked, as it arrives; a failure after that cuts the
//   connection, so the page's read of the body fails; or
// - "X-Movie-Failure": the percent-encoded JSON {"kind":"io"|"security","reason"}, and no body.
// Only the player page may use it: the address holds a random secret, and the page's origin is
// checked. Every exchange ends with the server, which belongs to one player. It works on the
// thread of `requests`, and moves there with its exchanges (moveToThread) once made.
class MovieRequestServer final : public QObject {
  Q_OBJECT

 public:
  MovieRequestServer(MovieRequests& requests, QString pageOrigin, QObject* parent);
  ~MovieRequestServer() override;

  // "http://127.0.0.1:<port>/<secret>/request"
  QString address() const;

 private:
  void acceptPending();

  MovieRequests& requests_;
  const QString pageOrigin_;
  const QByteArray path_;
  QTcpServer server_{this};  // a child, so that it moves with the server
};

}  // namespace vintra

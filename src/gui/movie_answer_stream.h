#pragma once

#include <QByteArray>
#include <QIODevice>
#include <optional>

#include "game/movie_requests.h"

namespace vintra {

// One answer to the game movie's request on its way to the player page, read by the page through
// the player scheme as it arrives. The scheme cannot carry a status or headers, so the answer is
// framed: each frame is one type byte, a 4-byte big-endian length and that many bytes:
//   'H' the head, JSON {"status","url","redirected","headers":[[name,value],...]}
//   'D' a piece of the body
//   'F' the end of a complete answer
//   'E' a failure, JSON {"kind":"io"|"security","reason"}; nothing follows it
// The device is sequential and ends after 'F' or 'E' has been read.
class MovieAnswerStream final : public QIODevice {
  Q_OBJECT

 public:
  explicit MovieAnswerStream(QObject* parent = nullptr);

  void writeHead(const MovieRequests::Answer& answer);
  void writeData(const QByteArray& piece);
  void finish(std::optional<MovieRequests::Failure> failure, const QString& reason);

  bool isSequential() const override { return true; }
  bool atEnd() const override;
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  void append(char type, const QByteArray& payload);

  QByteArray buffer_;
  qsizetype readFrom_ = 0;
  bool finished_ = false;
};

}  // namespace vintra

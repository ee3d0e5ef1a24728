/*
 * Turns a movie answer into framed bytes that a reader pulls from a QIODevice. writeHead,
 * writeData and finish go through append, which adds one frame to the buffer and emits readyRead,
 * while readData moves readFrom_ forward. After finish nothing more is added, and the device ends
 * once the buffer is drained.
 */
#include "gui/movie_answer_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cstring>

namespace vintra {

namespace {

// The buffer is compacted once this much of it has been read.
constexpr qsizetype kCompactAfter = 1 << 20;

}  // namespace

MovieAnswerStream::MovieAnswerStream(QObject* parent) : QIODevice(parent) {
  open(QIODevice::ReadOnly);
}

void MovieAnswerStream::writeHead(const MovieRequests::Answer& answer) {
  QJsonArray headers;
  for (const auto& [name, value] : answer.headers) {
    headers.append(QJsonArray{QString::fromLatin1(name), QString::fromUtf8(value)});
  }
  const QJsonObject head{{QStringLiteral("status"), answer.status},
                         {QStringLiteral("url"), answer.url},
                         {QStringLiteral("redirected"), answer.redirected},
                         {QStringLiteral("headers"), headers}};
  append('H', QJsonDocument(head).toJson(QJsonDocument::Compact));
}

void MovieAnswerStream::writeData(const QByteArray& piece) { append('D', piece); }

void MovieAnswerStream::finish(std::optional<MovieRequests::Failure> failure, const QString& reason) {
  if (finished_) return;
  if (failure) {
    const QJsonObject error{
        {QStringLiteral("kind"),
         *failure == MovieRequests::Failure::Security ? QStringLiteral("security") : QStringLiteral("io")},
        {QStringLiteral("reason"), reason}};
    append('E', QJsonDocument(error).toJson(QJsonDocument::Compact));
  } else {
    append('F', {});
  }
  // Set after the last frame, because append drops whatever comes once it is true.
  finished_ = true;
  Q_EMIT readChannelFinished();
}

void MovieAnswerStream::append(char type, const QByteArray& payload) {
  if (finished_) return;
  // Removing the read bytes shifts the rest, so it waits until a mebibyte has been read.
  if (readFrom_ >= kCompactAfter) {
    buffer_.remove(0, readFrom_);
    readFrom_ = 0;
  }
  char frameHead[5];
  frameHead[0] = type;
  // A payload of 300 bytes gets the length bytes 00 00 01 2C.
  qToBigEndian(static_cast<quint32>(payload.size()), frameHead + 1);
  buffer_.append(frameHead, sizeof frameHead);
  buffer_.append(payload);
  Q_EMIT readyRead();
}

bool MovieAnswerStream::atEnd() const { return finished_ && readFrom_ == buffer_.size(); }

qint64 MovieAnswerStream::bytesAvailable() const {
  // The base class adds the bytes QIODevice has already pulled into its own read buffer.
  return (buffer_.size() - readFrom_) + QIODevice::bytesAvailable();
}

qint64 MovieAnswerStream::readData(char* data, qint64 maxSize) {
  const qint64 count = std::min<qint64>(maxSize, buffer_.size() - readFrom_);
  // 0 tells the reader to wait for more, -1 that the stream has ended.
  if (count == 0) return finished_ ? -1 : 0;
  std::memcpy(data, buffer_.constData() + readFrom_, static_cast<std::size_t>(count));
  readFrom_ += count;
  return count;
}

}  // namespace vintra

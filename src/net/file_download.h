#pragma once

#include <QIODevice>
#include <QString>
#include <chrono>
#include <functional>

#include "base/error.h"
#include "net/read_timeout.h"

namespace vintra {

// A download that did not complete: no connection, a refused certificate, no data for too long,
// or a sink that would not take the bytes. The message is libcurl's (or the sink's).
class DownloadError : public Error {
 public:
  explicit DownloadError(const QString& message) : Error("DownloadError", message) {}
};

// Bytes of the body received so far, and the length the server announced (-1 when it did not).
using DownloadProgress = std::function<void(qint64 received, qint64 expected)>;

// GETs the address with the program's user agent and certificate checks (tls_trust.h), follows
// redirects to https addresses only (a plain http address or another redirect raises
// DownloadError), and writes the answer body into the sink as it arrives, reporting progress after
// each piece. Returns the final HTTP status: an error status is not a failure here and its body
// is written like any other. Raises DownloadError when the transfer fails; the sink then holds
// whatever arrived before. An exception from the progress callback ends the transfer and is
// raised again.
long DownloadToFile(const QString& url, QIODevice& sink, const DownloadProgress& progress,
                    std::chrono::milliseconds noDataLimit = ConfiguredReadTimeout());

}  // namespace vintra

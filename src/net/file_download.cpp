#include "net/file_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>

#include "base/process_settings.h"
#include "net/curl_global.h"

namespace vintra {

namespace {

// A redirect loop must end; browsers give up after about as many steps.
constexpr long kMaxRedirects = 20;

struct Transfer {
  CURL* handle;
  QIODevice& sink;
  const DownloadProgress& progress;
  qint64 received = 0;
  QString sinkError;
  std::exception_ptr progressFailure;
};

// libcurl hands the body over piece by piece; returning less than it gave stops the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& transfer = *static_cast<Transfer*>(userData);
  const auto length = static_cast<qint64>(size * count);
  if (transfer.sink.write(data, length) != length) {
    transfer.sinkError = transfer.sink.errorString();
    return 0;
  }
  transfer.received += length;
  if (!transfer.progress) return size * count;
  curl_off_t expected = -1;
  curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  try {
    transfer.progress(transfer.received, static_cast<qint64>(expected));
  } catch (...) {
    // Exceptions must not cross libcurl's C frames; this one is raised again after the transfer.
    transfer.progressFailure = std::current_exception();
    return 0;
  }
  return size * count;
}

}  // namespace

long DownloadToFile(const QString& url, QIODevice& sink, const DownloadProgress& progress,
                    std::chrono::milliseconds noDataLimit) {
  const CurlEasyHandle handle = NewCurlHandle();
  if (!handle) throw DownloadError(QStringLiteral("libcurl could not create a transfer"));
  CURL* const curl = handle.get();
  Transfer transfer{curl, sink, progress, 0, {}, {}};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // libcurl counts this limit in whole seconds.
  const auto noDataSeconds = std::max(std::chrono::ceil<std::chrono::seconds>(noDataLimit).count(),
                                      std::chrono::seconds::rep{1});
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(noDataSeconds));
  // The process's user agent: the start-up answer may have replaced the setting's.
  curl_easy_setopt(curl, CURLOPT_USERAGENT, HttpUserAgent().toUtf8().constData());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  const CURLcode result = curl_easy_perform(curl);
  if (transfer.progressFailure) std::rethrow_exception(transfer.progressFailure);
  if (!transfer.sinkError.isEmpty()) {
    throw DownloadError(QStringLiteral("Writing the download failed: %1").arg(transfer.sinkError));
  }
  if (result != CURLE_OK) {
    throw DownloadError(
        QString::fromUtf8(errorText[0] != '\0' ? errorText : curl_easy_strerror(result)));
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace vintra

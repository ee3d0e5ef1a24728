#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "net/curl_global.h"
#include "net/vintra_id_http.h"

namespace vintra {

// One libcurl easy handle (https only, certificates checked: curl_global.h) and the loop that runs
// its requests. The caller sets the request's options on handle(); run() performs it, giving up
// when no data arrives for the read time-out. The connections stay open between requests, so later
// requests to the same server reuse them.
class HttpTransfer {
 public:
  struct Outcome {
    QByteArray body;
    int responseCode = 0;
    QString effectiveUrl;  // of the last request, after redirects
    std::optional<HttpTransportError> error;
  };
  using HeaderLineSink = std::function<void(std::string_view line)>;

  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  CURL* handle() const { return easy_.get(); }

  // Performs the request set up on handle(); every header line of every answer on the way goes
  // to the sink.
  Outcome run(std::chrono::milliseconds readTimeout, const HeaderLineSink& headerLines);

 private:
  static std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* self);
  // Runs the transfer until it ends or stalls; returns libcurl's result, or none on a stall.
  std::optional<CURLcode> drive(std::chrono::milliseconds readTimeout);
  HttpTransportError errorFor(CURLcode result) const;

  CurlEasyHandle easy_;
  CURLM* multi_;
  char errorText_[CURL_ERROR_SIZE] = {};
  QByteArray body_;
  const HeaderLineSink* headerLines_ = nullptr;
  std::chrono::steady_clock::time_point lastData_;
};

}  // namespace vintra

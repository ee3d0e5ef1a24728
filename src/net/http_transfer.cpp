/*
 * Performs requests on one reusable easy handle, driven through a multi handle so that a stall can
 * be timed precisely. run() clears the previous request's state, lets drive() loop, then gathers
 * the outcome. libcurl calls the two Receive functions from inside that loop, on the caller's
 * thread, and they restart the idle clock. Transport failures are returned in the outcome, not
 * thrown. The members are shared by these steps, so one object serves one run at a time.
 */
#include "net/http_transfer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "net/curl_global.h"

namespace vintra {

namespace {

using Clock = std::chrono::steady_clock;

bool IsConnectFailure(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:  // only the connect time-out is set
      return true;
    default:
      return false;
  }
}

bool IsTlsFailure(CURLcode result) {
  switch (result) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

}  // namespace

HttpTransfer::HttpTransfer() : easy_(NewCurlHandle()), multi_(curl_multi_init()) {
  if (!easy_ || multi_ == nullptr) {
    // The destructor does not run when a constructor throws, so the raw multi handle is freed
    // here; easy_ frees itself.
    curl_multi_cleanup(multi_);
    throw std::bad_alloc();
  }
  CURL* const easy = easy_.get();
  // libcurl keeps the addresses of errorText_ and of this object for later requests, so the object
  // must stay where it is.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ReceiveBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReceiveHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

HttpTransfer::~HttpTransfer() { curl_multi_cleanup(multi_); }

HttpTransfer::Outcome HttpTransfer::run(std::chrono::milliseconds readTimeout,
                                        const HeaderLineSink& headerLines) {
  body_.clear();
  // libcurl may fail without writing a text; a message left from an earlier request would then be
  // reported.
  errorText_[0] = '\0';
  headerLines_ = &headerLines;
  const std::optional<CURLcode> result = drive(readTimeout);
  headerLines_ = nullptr;

  Outcome outcome;
  outcome.body = std::exchange(body_, {});
  // Stays 0 when no answer arrived.
  long code = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
  outcome.responseCode = static_cast<int>(code);
  const char* url = nullptr;
  curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &url);
  outcome.effectiveUrl = QString::fromUtf8(url);
  // No result means drive() saw a stall. An HTTP error status alone is CURLE_OK to libcurl by
  // default and leaves the error empty.
  if (!result) {
    outcome.error =
        HttpTransportError(TransportFailure::ReadTimeout,
                           QStringLiteral("No data received for %1 ms").arg(readTimeout.count()));
  } else if (*result != CURLE_OK) {
    outcome.error = errorFor(*result);
  }
  return outcome;
}

// The idle clock starts before the connection is made, so time spent connecting counts towards the
// read time-out too.
std::optional<CURLcode> HttpTransfer::drive(std::chrono::milliseconds readTimeout) {
  // The multi interface lets the wait between socket events end exactly when the read time-out
  // does; the easy interface only looks at the clock about once a second.
  lastData_ = Clock::now();
  curl_multi_add_handle(multi_, easy_.get());
  std::optional<CURLcode> result;
  while (!result) {
    int running = 0;
    const CURLMcode failure = curl_multi_perform(multi_, &running);
    if (failure != CURLM_OK) {
      std::strncpy(errorText_, curl_multi_strerror(failure), CURL_ERROR_SIZE - 1);
      result = CURLE_FAILED_INIT;  // reported as a transfer error with that message
      break;
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      // The code is copied out because the message does not outlive the handle's removal below.
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    // Checked before the clock, so a transfer that has just ended is not taken for a stall.
    if (result) break;
    const auto idle = Clock::now() - lastData_;
    if (idle >= readTimeout) break;
    // Rounded up: with 0.6 ms left the wait is 1 ms, where cutting to 0 would spin without
    // sleeping. A wait above INT_MAX is shortened, and the loop simply goes round again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(readTimeout - idle).count();
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(wait, INT_MAX)),
                    nullptr);
  }
  // Taking the handle out also drops a connection that is still waiting for data.
  curl_multi_remove_handle(multi_, easy_.get());
  return result;
}

// CURLE_FAILED_INIT from a failed multi call is in neither list, so it becomes Transfer with the
// text drive() copied.
HttpTransportError HttpTransfer::errorFor(CURLcode result) const {
  const TransportFailure failure = IsConnectFailure(result) ? TransportFailure::Connect
                                   : IsTlsFailure(result)   ? TransportFailure::Tls
                                                            : TransportFailure::Transfer;
  const char* const message = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(result);
  return HttpTransportError(failure, QString::fromUtf8(message));
}

// Each piece restarts the idle clock, so a slow but steady body may take longer than the read
// time-out. Returning the full size tells libcurl to go on.
std::size_t HttpTransfer::ReceiveBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  transfer.lastData_ = Clock::now();
  transfer.body_.append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

std::size_t HttpTransfer::ReceiveHeader(char* data, std::size_t size, std::size_t count,
                                        void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  transfer.lastData_ = Clock::now();
  const std::string_view line(data, size * count);
  // An empty std::function would throw when called, so it is tested as well as the pointer.
  if (transfer.headerLines_ != nullptr && *transfer.headerLines_) {
    (*transfer.headerLines_)(line);
  }
  return size * count;
}

}  // namespace vintra

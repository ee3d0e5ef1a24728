/*
 * Runs many HTTP transfers on one thread through a libcurl multi handle. start() prepares a
 * request on the caller's thread and queues it; the fetcher's thread takes the queue, lets libcurl
 * drive the transfers and reports to the listeners. cancel() is queued too, since transfers join
 * and leave the multi handle on that one thread. lock_ guards what the threads share, while a gate
 * per request decides whether its listener may still be called.
 */
#include "net/stream_fetcher.h"

#include <curl/curl.h>

#include <QUrl>
#include <algorithm>
#include <new>

#include "net/curl_global.h"
#include "net/request_headers.h"
#include "net/web_address.h"

namespace vintra {

// One request's state. libcurl holds raw pointers to this object, its body, header list and error
// buffer, so it stays at one heap address, owned by a unique_ptr, until its handle has left the
// multi handle.
struct StreamFetcher::Transfer {
  std::uint64_t id = 0;
  CurlEasyHandle easy;
  CurlHeaderList headerList{nullptr, &curl_slist_free_all};
  QByteArray body;
  Listener listener;
  std::shared_ptr<Gate> gate;
  Head head;
  bool headSent = false;
  qint64 received = 0;
  qint64 maxBodyBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // Runs a listener call unless the transfer was cancelled meanwhile.
  template <typename Call>
  void tell(Call&& call) {
    // Held throughout the call, so cancel() on another thread waits for it to finish. The mutex is
    // recursive because a listener may cancel its own request from inside the call.
    const std::lock_guard guard(gate->lock);
    if (gate->open) call();
  }

  // Runs for the first body piece and again at a successful end, so an answer without a body still
  // gets its head; headSent keeps it to one call.
  void sendHead() {
    if (headSent) return;
    headSent = true;
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    head.status = static_cast<int>(status);
    tell([&] { listener.head(head); });
  }

  static std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
      transfer->head.headers.clear();  // a new answer (after "100 Continue")
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
      transfer->head.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return size * count;
  }

  static std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const auto length = static_cast<qsizetype>(size * count);
    transfer->received += length;
    // A limit of 1000 admits pieces of 600 and 400 bytes; one more byte fails. Pieces already
    // handed over stay with the listener, and end then brings the error.
    if (transfer->received > transfer->maxBodyBytes) {
      transfer->tooLarge = true;
      return 0;  // aborts the transfer
    }
    transfer->sendHead();
    transfer->tell([&] { transfer->listener.data(QByteArray(data, length)); });
    return size * count;
  }
};

namespace {

// Large pieces: a game's assets run to megabytes, and each piece costs a call.
constexpr long kReceiveBufferBytes = 256L * 1024;

}  // namespace

StreamFetcher::StreamFetcher(QByteArray userAgent, qint64 maxBodyBytes,
                             std::chrono::milliseconds readTimeout)
    : userAgent_(std::move(userAgent)), maxBodyBytes_(maxBodyBytes), readTimeout_(readTimeout) {
  CurlEasyHandle initialise = NewCurlHandle(CurlProtocols::HttpAndHttps);  // libcurl's global set-up
  multi_ = curl_multi_init();
  share_ = curl_share_init();
  if (!initialise || multi_ == nullptr || share_ == nullptr) {
    curl_share_cleanup(static_cast<CURLSH*>(share_));
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    throw std::bad_alloc();
  }
  curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  // As a browser does: a few connections per host, the rest of the requests wait their turn.
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, 32L);
  thread_ = std::thread([this] { run(); });
}

StreamFetcher::~StreamFetcher() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
    for (auto& [id, gate] : gates_) {
      const std::lock_guard gateGuard(gate->lock);
      gate->open = false;
    }
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_share_cleanup(static_cast<CURLSH*>(share_));
}

// The handle is set up completely before it is queued, because from then on it belongs to the
// fetcher's thread. The listener may be called even before this returns the id.
std::uint64_t StreamFetcher::start(Request request, Listener listener) {
  auto transfer = std::make_unique<Transfer>();
  transfer->listener = std::move(listener);
  transfer->gate = std::make_shared<Gate>();
  transfer->maxBodyBytes = maxBodyBytes_;
  transfer->body = std::move(request.body);
  transfer->easy = NewCurlHandle(CurlProtocols::HttpAndHttps);
  const QUrl url(request.url);
  if (transfer->easy && IsWebAddress(url)) {
    CURL* const easy = transfer->easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.constData());
    // Changes only the method word; it is POSTFIELDS below that makes libcurl send a body, so a
    // PUT with a body still goes out as PUT.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
    if (!transfer->body.isEmpty() || request.method == "POST") {
      // libcurl keeps this pointer without copying, hence the body held in the transfer. The
      // explicit size lets the body contain zero bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.constData());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    RequestHeaders headers;
    for (const auto& [name, value] : request.headers) {
      headers.set(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    headers.clear(QStringLiteral("Expect"));  // no "100-continue" round trip before a body
    transfer->headerList = headers.toCurlList();
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList.get());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(readTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, rounded down: 1500 ms gives 1. The minimum of 1 matters because 0, which 400
    // ms would otherwise give, switches the check off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<std::int64_t>(1, readTimeout_.count() / 1000)));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  } else {
    transfer->easy.reset();  // ends at once with an error
  }

  std::uint64_t id = 0;
  {
    const std::lock_guard guard(lock_);
    id = nextId_++;
    transfer->id = id;
    gates_.emplace(id, transfer->gate);
    commands_.push_back({id, std::move(transfer)});
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

void StreamFetcher::cancel(std::uint64_t id) {
  std::shared_ptr<Gate> gate;
  {
    const std::lock_guard guard(lock_);
    const auto found = gates_.find(id);
    if (found == gates_.end()) return;
    // This copy keeps the gate alive even if the fetcher's thread destroys the transfer meanwhile.
    gate = found->second;
    gates_.erase(found);
    commands_.push_back({id, nullptr});
  }
  {
    // lock_ is released by now, since the listener call waited for may itself need it to start or
    // cancel a request.
    const std::lock_guard gateGuard(gate->lock);  // waits for a listener call under way
    gate->open = false;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void StreamFetcher::run() {
  auto* const multi = static_cast<CURLM*>(multi_);
  for (;;) {
    {
      const std::lock_guard guard(lock_);
      if (stopping_) break;
    }
    takeCommands();
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    finishDone();
    // Sleeps for a second at most. A wakeup sent before this call is remembered and ends it at
    // once, so a command queued just after takeCommands() does not wait.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [id, transfer] : running_) curl_multi_remove_handle(multi, transfer->easy.get());
  running_.clear();
}

void StreamFetcher::takeCommands() {
  std::vector<Command> commands;
  {
    const std::lock_guard guard(lock_);
    // Taken out in one go so that the listener call below runs without lock_, on which a start()
    // or cancel() made inside it would block.
    commands.swap(commands_);
  }
  for (Command& command : commands) {
    if (!command.transfer) {
      drop(command.id);
    } else if (!command.transfer->easy) {
      Transfer& transfer = *command.transfer;
      transfer.tell([&] { transfer.listener.end(QStringLiteral("Not an http or https address")); });
      const std::lock_guard guard(lock_);
      gates_.erase(command.id);
    } else {
      curl_multi_add_handle(static_cast<CURLM*>(multi_), command.transfer->easy.get());
      running_.emplace(command.id, std::move(command.transfer));
    }
  }
}

void StreamFetcher::drop(std::uint64_t id) {
  const auto found = running_.find(id);
  // A cancel can arrive for a request that has ended or was rejected meanwhile.
  if (found == running_.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), found->second->easy.get());
  running_.erase(found);
}

void StreamFetcher::finishDone() {
  auto* const multi = static_cast<CURLM*>(multi_);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Copied now, because the message is no longer valid once drop() removes the handle.
    const CURLcode result = message->data.result;
    std::optional<QString> error;
    // Tested first, because the aborted write also shows in result, as a general write error. A
    // request that fails before its first body piece gets end without a head.
    if (transfer->tooLarge) {
      error = QStringLiteral("The answer is larger than %1 bytes").arg(transfer->maxBodyBytes);
    } else if (result != CURLE_OK) {
      error = QString::fromUtf8(transfer->errorText[0] != '\0' ? transfer->errorText
                                                               : curl_easy_strerror(result));
    } else {
      transfer->sendHead();
    }
    transfer->tell([&] { transfer->listener.end(error); });
    const std::uint64_t id = transfer->id;
    {
      const std::lock_guard guard(lock_);
      // Erased after end has returned: until then cancel() can find the gate and wait for that
      // call.
      gates_.erase(id);
    }
    drop(id);
  }
}

}  // namespace vintra

#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vintra {

using HeaderPairs = std::vector<std::pair<QByteArray, QByteArray>>;

// Many HTTP and HTTPS requests at once, each answer handed over piece by piece as it arrives,
// all driven by one thread of the fetcher's own. Redirects are not followed: a 3xx answer is
// handed over like any other, so the caller decides where each hop may go. Certificates are
// checked as everywhere in Vintra (tls_trust.h). Cookies that answers set are kept for the
// fetcher's life and sent back on its later requests, as a browser tab keeps them.
class StreamFetcher {
 public:
  struct Request {
    QByteArray method = QByteArrayLiteral("GET");
    QString url;
    HeaderPairs headers;
    QByteArray body;  // sent when not empty, or for a POST
  };
  struct Head {
    int status = 0;
    HeaderPairs headers;  // of the answer, in the order received
  };
  // Called on the fetcher's thread, in this order: head once (before any data), data for each
  // piece, end once, with an error text when the request failed. Nothing is called after end, nor
  // after cancel() or the fetcher's destruction returned.
  struct Listener {
    std::function<void(const Head&)> head;
    std::function<void(QByteArray piece)> data;
    std::function<void(std::optional<QString> error)> end;
  };

  // Requests send `userAgent`; an answer longer than `maxBodyBytes` fails; a request fails when no
  // data arrives for `readTimeout`.
  StreamFetcher(QByteArray userAgent, qint64 maxBodyBytes, std::chrono::milliseconds readTimeout);
  ~StreamFetcher();
  StreamFetcher(const StreamFetcher&) = delete;
  StreamFetcher& operator=(const StreamFetcher&) = delete;

  // Starts a request; returns its number for cancel(). A malformed request ends at once with an
  // error, on the fetcher's thread like any other.
  std::uint64_t start(Request request, Listener listener);
  // Stops a request; its listener is not called again once this returns.
  void cancel(std::uint64_t id);

 private:
  struct Transfer;
  // Closes a transfer's listener: once shut, its listener is not called again.
  struct Gate {
    std::recursive_mutex lock;
    bool open = true;
  };
  struct Command {
    std::uint64_t id = 0;
    std::unique_ptr<Transfer> transfer;  // null: cancel `id`
  };

  void run();
  void takeCommands();
  void finishDone();
  void drop(std::uint64_t id);

  const QByteArray userAgent_;
  const qint64 maxBodyBytes_;
  const std::chrono::milliseconds readTimeout_;
  void* multi_ = nullptr;  // CURLM
  void* share_ = nullptr;  // CURLSH: the cookies
  std::mutex lock_;  // guards the three members below
  std::vector<Command> commands_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Gate>> gates_;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  // Touched by the fetcher's thread only.
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running_;
  std::thread thread_;
};

}  // namespace vintra

#include "game/movie_requests.h"

#include <QUrl>
#include <mutex>

#include "base/log.h"
#include "game/cross_domain_policy.h"
#include "net/redirect_hop.h"
#include "net/web_address.h"

namespace vintra {

namespace {

constexpr int kMostRedirects = 10;
// Enough of an answer's start to tell a picture or a movie from anything else.
constexpr qsizetype kSniffBytes = 4;

QByteArray HeaderValue(const HeaderPairs& headers, const QByteArray& name) {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

void DropHeader(HeaderPairs& headers, const QByteArray& name) {
  std::erase_if(headers, [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

// The pieces of an answer on their way from the fetcher's thread to this object's thread.
class MovieRequests::Inbox {
 public:
  // Adds a piece; true when this object's thread must be asked to take what is waiting.
  bool put(const QByteArray& piece) {
    const std::lock_guard guard(lock_);
    bytes_.append(piece);
    return !std::exchange(takeAsked_, true);
  }
  QByteArray take() {
    const std::lock_guard guard(lock_);
    takeAsked_ = false;
    return std::exchange(bytes_, {});
  }

 private:
  std::mutex lock_;
  QByteArray bytes_;
  bool takeAsked_ = false;
};

struct MovieRequests::Pending {
  StreamFetcher::Request request;  // the current hop
  Sink sink;
  Access access = Access::Read;
  int redirects = 0;
  std::uint64_t transfer = 0;  // the fetcher's number; 0 while none runs
  int hop = 0;  // counts the transfers made, so that word from an earlier hop is ignored
  std::optional<Answer> heldHead;  // a display-only answer, until its first bytes prove it
  QByteArray heldBytes;
  bool released = false;
};

MovieRequests::MovieRequests(MovieHome home, std::unique_ptr<StreamFetcher> fetcher, Post post)
    : home_(std::move(home)), fetcher_(std::move(fetcher)), post_(std::move(post)) {}

MovieRequests::~MovieRequests() {
  fetcher_.reset();  // stops every transfer before the requests' state goes
}

MovieRequests::Post MovieRequests::postWhileAlive() {
  return [post = post_, alive = std::weak_ptr<int>(alive_)](std::function<void()> step) {
    post([alive, step = std::move(step)] {
      if (alive.lock()) step();
    });
  };
}

std::uint64_t MovieRequests::open(StreamFetcher::Request request, Sink sink) {
  const std::uint64_t id = nextId_++;
  auto pending = std::make_unique<Pending>();
  pending->request = std::move(request);
  pending->sink = std::move(sink);
  pending_.emplace(id, std::move(pending));
  route(id);
  return id;
}

void MovieRequests::cancel(std::uint64_t id) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) return;
  if (found->second->transfer != 0) fetcher_->cancel(found->second->transfer);
  pending_.erase(found);
}

void MovieRequests::route(std::uint64_t id) {
  Pending& pending = *pending_.at(id);
  const QUrl url(pending.request.url);
  if (!IsWebAddress(url)) {
    finish(id, Failure::Io, QStringLiteral("Not a web address: ") + pending.request.url);
    return;
  }
  if (!home_.host.isEmpty() && url.host().compare(home_.host, Qt::CaseInsensitive) == 0) {
    send(id, Access::Read);
    return;
  }
  const QString origin = WebOriginOf(url);
  Policy& policy = policies_[origin];
  if (!policy.known) {
    policy.waiting.push_back(id);
    if (policy.waiting.size() == 1) askPolicy(origin);
  } else if (policy.admits) {
    send(id, Access::Read);
  } else if (pending.request.method == "GET") {
    send(id, Access::DisplayOnly);
  } else {
    finish(id, Failure::Security,
           QStringLiteral("%1 does not admit %2").arg(origin, home_.host));
  }
}

void MovieRequests::askPolicy(const QString& origin) {
  auto body = std::make_shared<QByteArray>();
  auto status = std::make_shared<int>(0);
  const auto onHome = postWhileAlive();
  StreamFetcher::Listener listener{
      [status](const StreamFetcher::Head& head) { *status = head.status; },
      [body](QByteArray piece) { body->append(piece); },
      [this, onHome, origin, body, status](const std::optional<QString>& error) {
        const bool read = !error && *status == 200;
        onHome([this, origin, body, read] {
          const std::optional<CrossDomainPolicy> policy =
              read ? CrossDomainPolicy::Parse(*body) : std::nullopt;
          policyArrived(origin, policy && policy->admitsHost(home_.host));
        });
      }};
  fetcher_->start({QByteArrayLiteral("GET"), origin + QStringLiteral("/crossdomain.xml"), {}, {}},
                  std::move(listener));
}

void MovieRequests::policyArrived(const QString& origin, bool admits) {
  Policy& policy = policies_[origin];
  policy.known = true;
  policy.admits = admits;
  if (!admits) VtLog(QStringLiteral("The cross-domain policy of %1 does not admit the game host").arg(origin));
  for (const std::uint64_t id : std::exchange(policy.waiting, {})) {
    if (pending_.contains(id)) route(id);
  }
}

void MovieRequests::send(std::uint64_t id, Access access) {
  Pending& pending = *pending_.at(id);
  pending.access = access;
  const int hop = ++pending.hop;
  // Runs a step for this hop on this object's thread, unless the request has gone or moved on
  // meanwhile.
  const auto onHome = [this, wrapped = postWhileAlive(), id, hop](std::function<void()> step) {
    wrapped([this, id, hop, step = std::move(step)] {
      const auto found = pending_.find(id);
      if (found != pending_.end() && found->second->hop == hop) step();
    });
  };
  // Pieces that arrive while this object's thread has not yet taken the earlier ones join them, so
  // a large answer crosses over in a few large steps rather than many small ones.
  auto inbox = std::make_shared<Inbox>();
  StreamFetcher::Listener listener{
      [this, onHome, id](const StreamFetcher::Head& head) { onHome([this, id, head] { headArrived(id, head); }); },
      [this, onHome, id, inbox](QByteArray piece) {
        if (!inbox->put(piece)) return;  // a step to take it is already on its way
        onHome([this, id, inbox] { dataArrived(id, inbox->take()); });
      },
      [this, onHome, id](const std::optional<QString>& error) { onHome([this, id, error] { endArrived(id, error); }); }};
  pending.transfer = fetcher_->start(pending.request, std::move(listener));
}

void MovieRequests::headArrived(std::uint64_t id, const StreamFetcher::Head& head) {
  Pending& pending = *pending_.at(id);
  const QString location = QString::fromUtf8(HeaderValue(head.headers, "Location"));
  const QString target =
      location.isEmpty() ? QString() : QUrl(pending.request.url).resolved(QUrl(location)).toString();
  const bool withBody = !pending.request.body.isEmpty() || pending.request.method == "POST";
  if (const std::optional<HopRequest> next = NextHop({pending.request.url, withBody}, head.status, target)) {
    fetcher_->cancel(pending.transfer);
    pending.transfer = 0;
    ++pending.hop;  // what is still on its way from this hop is not for the next one
    if (++pending.redirects > kMostRedirects) {
      finish(id, Failure::Io, QStringLiteral("Too many redirects"));
      return;
    }
    pending.request.url = next->url;
    if (!next->withBody) {
      pending.request.method = QByteArrayLiteral("GET");
      pending.request.body.clear();
      DropHeader(pending.request.headers, "Content-Type");
    }
    route(id);
    return;
  }
  Answer answer{head.status, pending.request.url, pending.redirects > 0, head.headers};
  if (pending.access == Access::Read) {
    pending.released = true;
    pending.sink.head(answer);
  } else if (head.status < 200 || head.status > 299) {
    finish(id, Failure::Security, QStringLiteral("%1 does not admit the game host").arg(answer.url));
  } else {
    pending.heldHead = std::move(answer);
  }
}

void MovieRequests::dataArrived(std::uint64_t id, QByteArray piece) {
  Pending& pending = *pending_.at(id);
  if (pending.released) {
    pending.sink.data(std::move(piece));
    return;
  }
  pending.heldBytes.append(piece);
  if (pending.heldBytes.size() >= kSniffBytes) release(id, std::exchange(pending.heldBytes, {}));
}

void MovieRequests::endArrived(std::uint64_t id, const std::optional<QString>& error) {
  Pending& pending = *pending_.at(id);
  pending.transfer = 0;
  if (error) {
    finish(id, Failure::Io, *error);
    return;
  }
  if (!pending.released) {
    release(id, std::exchange(pending.heldBytes, {}));
    if (!pending_.contains(id)) return;
  }
  finish(id, std::nullopt, {});
}

// Lets a display-only answer through when its start shows a picture or a movie; refuses it else.
void MovieRequests::release(std::uint64_t id, QByteArray bytes) {
  Pending& pending = *pending_.at(id);
  if (!LooksDisplayable(bytes) || !pending.heldHead) {
    finish(id, Failure::Security,
           QStringLiteral("%1 does not admit the game host").arg(pending.request.url));
    return;
  }
  pending.released = true;
  pending.sink.head(*pending.heldHead);
  pending.sink.data(std::move(bytes));
}

void MovieRequests::finish(std::uint64_t id, std::optional<Failure> failure, const QString& reason) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) return;
  std::unique_ptr<Pending> pending = std::move(found->second);
  pending_.erase(found);
  if (pending->transfer != 0) fetcher_->cancel(pending->transfer);
  if (failure) VtLog(QStringLiteral("Movie request failed: ") + reason);
  pending->sink.end(failure, reason);
}

bool LooksDisplayable(const QByteArray& start) {
  static const QByteArray kSignatures[] = {QByteArrayLiteral("\x89PNG"), QByteArrayLiteral("\xFF\xD8\xFF"),
                                           QByteArrayLiteral("GIF8"), QByteArrayLiteral("FWS"),
                                           QByteArrayLiteral("CWS"), QByteArrayLiteral("ZWS")};
  return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                     [&](const QByteArray& signature) { return start.startsWith(signature); });
}

}  // namespace vintra

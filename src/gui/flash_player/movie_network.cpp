/*
 * Runs one movie's network on a thread of its own and builds the two loopback servers its page
 * uses. The constructor starts the thread; prepare() stores the callback and has the configuration
 * read there, against a timer on the UI thread. Whichever ends first reaches socketsKnown(), which
 * makes both servers and calls the callback once. Work crosses to the requests' thread only as
 * queued steps, and comes back through runOnUi().
 */
#include "gui/flash_player/movie_network.h"

#include <QPointer>

#include "base/log.h"
#include "base/process_settings.h"
#include "base/threads.h"
#include "gui/flash_player/movie_request_server.h"
#include "gui/flash_player/movie_socket_bridge.h"
#include "net/read_timeout.h"

namespace vintra {

namespace {

constexpr qint64 kLargestAnswer = 256LL * 1024 * 1024;
constexpr int kConfigWaitMs = 10000;

std::unique_ptr<StreamFetcher> NewFetcher() {
  return std::make_unique<StreamFetcher>(ZingUserAgent().toUtf8(), kLargestAnswer,
                                         ConfiguredReadTimeout());
}

}  // namespace

MovieNetwork::MovieNetwork(MovieHome home, QList<PortRange> homeSocketPorts, QString pageOrigin,
                           QObject* parent)
    : QObject(parent),
      home_(std::move(home)),
      homeSocketPorts_(std::move(homeSocketPorts)),
      pageOrigin_(std::move(pageOrigin)),
      requestsContext_(new QObject) {
  requestsThread_.setObjectName(QStringLiteral("Movie requests"));
  // The context has no parent because moveToThread() refuses an object that has one, so the
  // destructor deletes it by hand.
  requestsContext_->moveToThread(&requestsThread_);
  requests_ = std::make_unique<MovieRequests>(
      home_, NewFetcher(), [this](std::function<void()> step) { onRequestsThread(std::move(step)); });
  requestsThread_.start();
  prepareTimeout_.setSingleShot(true);
  prepareTimeout_.setInterval(kConfigWaitMs);
}

MovieNetwork::~MovieNetwork() {
  // quit() lets a step that is running finish, and wait() blocks the UI thread until it has.
  requestsThread_.quit();
  requestsThread_.wait();
  // With their thread ended, what lived on it can go from here: the server and its exchanges
  // first, since they hold requests; the requests, whose fetcher may still post a step; and last
  // the context, which drops the steps that never ran.
  requestServer_.reset();
  requests_.reset();
  delete requestsContext_;
}

void MovieNetwork::onRequestsThread(std::function<void()> step) {
  QMetaObject::invokeMethod(requestsContext_, std::move(step), Qt::QueuedConnection);
}

void MovieNetwork::prepare(std::function<void(const QJsonObject&)> ready) {
  ready_ = std::move(ready);
  if (home_.host.isEmpty()) {
    // With no home host there is no configuration to read, so `ready` runs before prepare()
    // returns.
    socketsKnown({});
    return;
  }
  connect(&prepareTimeout_, &QTimer::timeout, this, [this] {
    // This step queues behind readConfig(), so configRequest_ is already set when it runs.
    onRequestsThread([this] { requests_->cancel(configRequest_); });
    VtLog(QStringLiteral("The game configuration did not arrive in time; its sockets are not known"));
    socketsKnown({});
  });
  prepareTimeout_.start();
  onRequestsThread([this] { readConfig(); });
}

void MovieNetwork::readConfig() {
  auto config = std::make_shared<QByteArray>();
  configRequest_ = requests_->open(
      {QByteArrayLiteral("GET"), home_.config.toString(), {}, {}},
      {[](const MovieRequests::Answer&) {}, [config](QByteArray piece) { config->append(piece); },
       [self = QPointer(this), config](std::optional<MovieRequests::Failure> failure, const QString&) {
         // A failed read names no sockets, even if some pieces had arrived.
         const QList<SocketTarget> named = failure ? QList<SocketTarget>() : SocketTargetsNamedIn(*config);
         // `self` is tested on the UI thread, where this object is used and destroyed, so it
         // cannot vanish between the test and the call.
         runOnUi([self, named] {
           if (self) self->socketsKnown(named);
         });
       }});
}

void MovieNetwork::socketsKnown(const QList<SocketTarget>& named) {
  if (!ready_) return;  // the configuration came after its time-out, or the other way round
  prepareTimeout_.stop();
  bridge_ = std::make_unique<MovieSocketBridge>(
      SocketTargets{home_.host, home_.host.isEmpty() ? QList<PortRange>() : homeSocketPorts_, named},
      pageOrigin_, nullptr);
  requestServer_ = std::make_unique<MovieRequestServer>(*requests_, pageOrigin_, nullptr);
  QJsonObject declaration = bridge_->declaration();
  declaration.insert(QStringLiteral("requests"), requestServer_->address());
  // The address is read before this move, since afterwards the server belongs to the other thread.
  // It was made without a parent, as a child cannot change threads alone.
  requestServer_->moveToThread(&requestsThread_);
  // Emptying ready_ before the call makes a later arrival stop at the check above.
  std::exchange(ready_, {})(declaration);
}

}  // namespace vintra

#include "gui/flash_player/movie_network.h"

#include "base/log.h"
#include "base/process_settings.h"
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
      requests_(std::move(home), NewFetcher()),
      homeSocketPorts_(std::move(homeSocketPorts)),
      pageOrigin_(std::move(pageOrigin)) {
  prepareTimeout_.setSingleShot(true);
  prepareTimeout_.setInterval(kConfigWaitMs);
}

MovieNetwork::~MovieNetwork() = default;

void MovieNetwork::prepare(std::function<void(const QJsonObject&)> ready) {
  ready_ = std::move(ready);
  if (requests_.home().host.isEmpty()) {
    socketsKnown({});
    return;
  }
  auto config = std::make_shared<QByteArray>();
  const std::uint64_t id = requests_.open(
      {QByteArrayLiteral("GET"), requests_.home().config.toString(), {}, {}},
      {[](const MovieRequests::Answer&) {}, [config](QByteArray piece) { config->append(piece); },
       [this, config](std::optional<MovieRequests::Failure> failure, const QString&) {
         prepareTimeout_.stop();
         socketsKnown(failure ? QList<SocketTarget>() : SocketTargetsNamedIn(*config));
       }});
  connect(&prepareTimeout_, &QTimer::timeout, this, [this, id] {
    requests_.cancel(id);
    VtLog(QStringLiteral("The game configuration did not arrive in time; its sockets are not known"));
    socketsKnown({});
  });
  prepareTimeout_.start();
}

void MovieNetwork::socketsKnown(const QList<SocketTarget>& named) {
  const MovieHome& home = requests_.home();
  bridge_ = std::make_unique<MovieSocketBridge>(
      SocketTargets{home.host, home.host.isEmpty() ? QList<PortRange>() : homeSocketPorts_, named},
      pageOrigin_, nullptr);
  requestServer_ = std::make_unique<MovieRequestServer>(requests_, pageOrigin_, nullptr);
  QJsonObject declaration = bridge_->declaration();
  declaration.insert(QStringLiteral("requests"), requestServer_->address());
  std::exchange(ready_, {})(declaration);
}

}  // namespace vintra

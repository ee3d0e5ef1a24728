// The service under the load of many launchers at once, on three set-ups side by side: SQLite in
// one process, PostgreSQL in one process, PostgreSQL in two processes that take turns with each
// launcher's requests, as a reverse proxy hands them out. Each set-up runs the vintra-service
// program on loopback ports and gets the same work: 32 launchers, each its own device, run the
// start-up exchange and then 18 rounds of listing its saved accounts, adding one to keep, adding
// and removing another, and saving a boss configuration (91 requests a launcher): the launcher's
// own envelopes, each on a new connection as the launcher makes them. A set-up stops starting
// rounds after 60 seconds.
//
// Each row gives requests per second over the whole run and the median and 99th percentile of
// the requests' times, and checks that no write was lost: every account and configuration the
// service accepted is on the device's lists at the end, exactly once, and nothing else is. The
// PostgreSQL server is the tests' own kind, started for the run with synchronous_commit off, which
// keeps as much as the SQLite store's write-ahead log does (a crash of the machine may lose the
// last commits, never the database's consistency). The 1-minute load average of the machine
// after each set-up is there to tell a busy machine from a slow service.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/settings.h"
#include "codec/json_lookup.h"
#include "codec/text_cipher.h"
#include "remote/remote_resource_manager.h"
#include "service/service_client.h"
#include "service/service_program.h"
#include "support/fake_os_services.h"
#include "support/postgres_test_server.h"

namespace {

using namespace vintra;
using namespace vintra::service::test;
using Clock = std::chrono::steady_clock;

constexpr int kLaunchers = 32;
// Each round keeps one account more; with the one added and removed, the last stays under the
// service's default limit of 20 accounts a device.
constexpr int kRounds = 18;
constexpr auto kTimeLimit = std::chrono::seconds(60);

constexpr char kAccountList[] = "/api/zusername/list?key=";
constexpr char kBossList[] = "/api/autoboss/";

enum class Setup { SqliteOneProcess, PostgresOneProcess, PostgresTwoProcesses };

// QProcess wants an application object; the shared main of the benchmarks has none.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "service_load_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// Started on first use, stopped once the program has ended.
test::PostgresTestServer& Postgres() {
  static const std::unique_ptr<test::PostgresTestServer> server = [] {
    auto started = test::PostgresTestServer::start("synchronous_commit = off\n");
    started->stopWhenThisProcessEnds();
    return started;
  }();
  return *server;
}

// The port of an origin "https://127.0.0.1:PORT".
int PortOf(const QString& origin) { return origin.section(QLatin1Char(':'), -1).toInt(); }

// The service programs of one set-up, on a data folder of their own.
class Deployment {
 public:
  explicit Deployment(Setup setup) {
    QStringList arguments;
    if (setup != Setup::SqliteOneProcess) {
      database_ = std::make_unique<test::TestDatabase>(Postgres());
      arguments = {"--database", QString::fromStdString(database_->connectionString())};
    }
    const int processes = setup == Setup::PostgresTwoProcesses ? 2 : 1;
    for (int index = 0; index < processes; ++index) {
      programs_.push_back(std::make_unique<ServiceProgram>(data_.path(), arguments));
      if (programs_.back()->origin().isEmpty()) std::abort();
    }
  }
  Deployment(const Deployment&) = delete;
  Deployment& operator=(const Deployment&) = delete;

  // The port of the process that takes a launcher's request number `request`.
  int portFor(int launcher, int request) const {
    return PortOf(
        programs_[static_cast<std::size_t>(launcher + request) % programs_.size()]->origin());
  }

 private:
  QTemporaryDir data_;
  std::unique_ptr<test::TestDatabase> database_;  // before the programs, so it outlives them
  std::vector<std::unique_ptr<ServiceProgram>> programs_;
};

// What the launchers measured, and what the service accepted of their writes.
struct Tally {
  std::mutex lock;
  std::vector<double> milliseconds;
  int failed = 0;

  void add(Clock::duration time, bool ok) {
    const std::lock_guard guard(lock);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(time).count());
    if (!ok) ++failed;
  }
};

// One simulated launcher: its device's key, and the accounts and configurations the service
// accepted from it.
struct Launcher {
  int index = 0;
  QString key;
  QStringList keptAccounts;
  QStringList savedConfigs;
};

// One request on a connection of its own to a port of 127.0.0.1, as the launcher makes them,
// through a lighter client than the launcher's: the launcher's loads the system's CA list for
// every connection, which, on the one machine the service runs on too, would measure the clients
// more than the service. The service's certificate goes unchecked: these are our own loopback
// hosts. Raises nothing; a request without an answer gives an empty result.
template <typename Request>
httplib::Result Send(int port, const Request& request) {
  httplib::SSLClient client("127.0.0.1", port);
  client.enable_server_certificate_verification(false);
  client.set_keep_alive(false);
  client.set_read_timeout(std::chrono::seconds(30));
  return request(client);
}

httplib::Result PostEnvelope(int port, const EnvelopeOperation& operation,
                             const std::string& cipherText) {
  return Send(port, [&](httplib::SSLClient& client) {
    return client.Post(operation.path, cipherText, "text/plain");
  });
}

std::string Enciphered(const EnvelopeOperation& operation, const ServiceEnvelope& envelope) {
  return EncryptText(QString::fromStdString(envelope.plainText()),
                     (Settings::instance().*operation.requestPair)())
      .toStdString();
}

// GET "/api/zusername/list?key=" or "/api/autoboss/<key>", parsed; raises when that fails.
Json KeyList(int port, const char* path, const QString& key) {
  const std::string address = path + QUrl::toPercentEncoding(key).toStdString();
  const httplib::Result answer =
      Send(port, [&](httplib::SSLClient& client) { return client.Get(address.c_str()); });
  if (!answer || answer->status != 200) throw std::runtime_error("no list");
  return ParseJson(answer->body);
}

// Sends each request to the process whose turn it is, timing it.
class Requests {
 public:
  Requests(const Deployment& deployment, Tally& tally, int launcher)
      : deployment_(deployment), tally_(tally), launcher_(launcher) {}

  bool post(const EnvelopeOperation& operation, const ServiceEnvelope& envelope) {
    const std::string cipherText = Enciphered(operation, envelope);
    const int port = next();
    return timed([&] {
      const httplib::Result answer = PostEnvelope(port, operation, cipherText);
      return answer && answer->status == 200;
    });
  }
  bool listAccounts(const QString& key) {
    const int port = next();
    return timed([&] { return KeyList(port, kAccountList, key).is_array(); });
  }
  QString setup(const QString& deviceId) {
    const std::string cipherText = Enciphered(envelope_operations::kSetup, SetupEnvelope(deviceId));
    const int port = next();
    std::string answer;
    const bool answered = timed([&] {
      const httplib::Result result = PostEnvelope(port, envelope_operations::kSetup, cipherText);
      if (!result || result->status != 200) return false;
      answer = result->body;
      return true;
    });
    if (!answered) return {};
    const QString plainText =
        DecryptText(QString::fromStdString(answer), Settings::instance().setupAnswerPair());
    return Lookup<QString>(ParseJson(plainText.toStdString()), "session.key");
  }

 private:
  int next() { return deployment_.portFor(launcher_, sent_++); }
  template <typename Request>
  bool timed(const Request& request) {
    const Clock::time_point start = Clock::now();
    bool ok = false;
    try {
      ok = request();
    } catch (const std::exception&) {
      ok = false;
    }
    tally_.add(Clock::now() - start, ok);
    return ok;
  }

  const Deployment& deployment_;
  Tally& tally_;
  const int launcher_;
  int sent_ = 0;
};

void RunLauncher(const Deployment& deployment, Tally& tally, Launcher& launcher,
                 Clock::time_point deadline) {
  Requests requests(deployment, tally, launcher.index);
  launcher.key = requests.setup(QStringLiteral("bench-device-%1").arg(launcher.index));
  if (launcher.key.isEmpty()) return;
  for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
    requests.listAccounts(launcher.key);
    const QString kept = QStringLiteral("kept-%1-%2").arg(launcher.index).arg(round);
    if (requests.post(envelope_operations::kAddAccount,
                      AccountEnvelope(AccountChange::Add, kept, launcher.key))) {
      launcher.keptAccounts.append(kept);
    }
    const QString passing = QStringLiteral("passing-%1-%2").arg(launcher.index).arg(round);
    requests.post(envelope_operations::kAddAccount,
                  AccountEnvelope(AccountChange::Add, passing, launcher.key));
    requests.post(envelope_operations::kRemoveAccount,
                  AccountEnvelope(AccountChange::Remove, passing, launcher.key));
    const QString config = QStringLiteral("boss-%1").arg(round);
    if (requests.post(kSaveBoss,
                      SaveBossEnvelope(launcher.key, config, config, {"buff 1", "buff 2"}))) {
      launcher.savedConfigs.append(config);
    }
  }
}

// How many of a launcher's accepted writes are missing from its lists or there more than once,
// plus anything on them that should not be (a removed account still there). Lists that cannot be
// read count as lost whole.
int LostWrites(int port, const Launcher& launcher) {
  const int accepted =
      static_cast<int>(launcher.keptAccounts.size() + launcher.savedConfigs.size());
  try {
    const QStringList accounts = Texts(KeyList(port, kAccountList, launcher.key));
    QStringList configs;
    for (const Json& config : KeyList(port, kBossList, launcher.key)) {
      configs.append(QString::fromStdString(config["id"].get<std::string>()));
    }
    int lost = 0;
    for (const auto& [found, expected] :
         {std::pair{accounts, launcher.keptAccounts}, std::pair{configs, launcher.savedConfigs}}) {
      for (const QString& name : expected) lost += found.count(name) == 1 ? 0 : 1;
      for (const QString& name : found) lost += expected.contains(name) ? 0 : 1;
    }
    return lost;
  } catch (const std::exception&) {
    return accepted;
  }
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.end());
  return values[rank];
}

void BM_ServiceLoad(benchmark::State& state, Setup setup) {
  if (setup != Setup::SqliteOneProcess && !test::PostgresTestServer::programFolder()) {
    state.SkipWithError(test::PostgresTestServer::kMissingPrograms);
    return;
  }
  EnsureApplication();
  const ScopedOsServices os;
  for (auto _ : state) {
    const Deployment deployment(setup);
    Tally tally;
    std::vector<Launcher> launchers(kLaunchers);
    const Clock::time_point start = Clock::now();
    {
      std::vector<std::jthread> running;
      for (int index = 0; index < kLaunchers; ++index) {
        launchers[index].index = index;
        running.emplace_back(
            [&, index] { RunLauncher(deployment, tally, launchers[index], start + kTimeLimit); });
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    int lost = 0;
    for (const Launcher& launcher : launchers) {
      if (!launcher.key.isEmpty()) lost += LostWrites(deployment.portFor(0, 0), launcher);
    }
    double load[1] = {0};
    getloadavg(load, 1);
    state.counters["requests"] = static_cast<double>(tally.milliseconds.size());
    state.counters["req_per_s"] = static_cast<double>(tally.milliseconds.size()) / seconds;
    state.counters["p50_ms"] = Percentile(tally.milliseconds, 0.50);
    state.counters["p99_ms"] = Percentile(tally.milliseconds, 0.99);
    state.counters["failed"] = tally.failed;
    state.counters["lost_writes"] = lost;
    state.counters["load_1min"] = load[0];
    if (lost > 0) state.SkipWithError("writes the service accepted were lost");
  }
}

BENCHMARK_CAPTURE(BM_ServiceLoad, sqlite_one_process, Setup::SqliteOneProcess)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServiceLoad, postgres_one_process, Setup::PostgresOneProcess)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServiceLoad, postgres_two_processes, Setup::PostgresTwoProcesses)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Runs a VintraService on its own thread and points the process at it. The constructor binds, pins
 * the certificate, switches the base addresses and only then starts serving; the destructor stops
 * the service before it takes the pins and addresses back. Pins and process values are shared by
 * the whole process, so instances that overlap must end in reverse order of their start. Get() and
 * Post() use the launcher's client and so depend on those pins.
 */
#include "service/running_service.h"

#include "net/tls_trust.h"
#include "net/vintra_id_http.h"
#include "service/sandbox/sandbox_accounts.h"

namespace vintra::service::test {

namespace {

QString HttpsOrigin(const QString& host) { return QStringLiteral("https://") + host; }

}  // namespace

ServiceOptions LoopbackOptions(const QString& dataFolder, const QString& resourceFolder,
                               bool publisherSandbox) {
  ServiceOptions options;
  // With port 0 the system picks a free port, which is known only after bind().
  options.port = 0;
  options.publisherSandbox = publisherSandbox;
  options.dataFolder = dataFolder;
  options.resourceFolder =
      resourceFolder.isEmpty() ? dataFolder + QStringLiteral("/resources") : resourceFolder;
  return options;
}

RunningService::RunningService(const QString& dataFolder, const QString& resourceFolder,
                               bool publisherSandbox)
    : RunningService(LoopbackOptions(dataFolder, resourceFolder, publisherSandbox)) {}

// accessLog_ is declared before service_, so it exists when the service receives it and outlives
// the service. The process values are saved before the body changes them.
RunningService::RunningService(const ServiceOptions& options)
    : service_(std::make_unique<VintraService>(options, accessLog_)),
      previousValues_(CurrentProcessValues()) {
  service_->bind();
  origin_ = service_->origin();
  TlsTrust::pin(origin_, service_->certificateSha256());
  if (const PublisherSandbox* sandbox = service_->sandbox()) {
    sandboxIdHost_ = sandbox->idHost();
    sandboxSsoHost_ = sandbox->ssoHost();
    sandboxGameSocketPort_ = sandbox->gameSocketHost().section(QLatin1Char(':'), -1).toInt();
    TlsTrust::pin(HttpsOrigin(sandboxIdHost_), service_->certificateSha256());
    TlsTrust::pin(HttpsOrigin(sandboxSsoHost_), service_->certificateSha256());
  }
  // Starting from a copy keeps the other process values as they were.
  ProcessValues values = previousValues_;
  values.ApiBaseUrl = origin_;
  values.UiBaseUrl = origin_;
  SetProcessValues(values);
  // The thread starts last, so an exception from an earlier step cannot leave a joinable thread
  // behind, whose destructor would end the program.
  serving_ = std::thread([this] { service_->run(); });
}

RunningService::~RunningService() {
  stop();
  TlsTrust::unpin(origin_);
  if (!sandboxIdHost_.isEmpty()) {
    TlsTrust::unpin(HttpsOrigin(sandboxIdHost_));
    TlsTrust::unpin(HttpsOrigin(sandboxSsoHost_));
  }
  SetProcessValues(previousValues_);
}

void RunningService::stop() {
  // After the first join the thread is no longer joinable, so the destructor may call this again
  // after a test has stopped the service.
  if (!serving_.joinable()) return;
  service_->stop();
  serving_.join();
}

void RunningService::addSandboxAccount(const QString& name, const QString& password) {
  SandboxAccounts(service_->store()).put(name, password);
}

void RunningService::addServer(const QString& id, const QString& name, bool maintenance) {
  service_->store().putServer({id, name, maintenance});
}

Answer Get(const QString& url) {
  // A client of its own for each request carries no cookies over from an earlier one.
  TVintraIdHTTP client;
  Answer answer;
  answer.body = client.Get(url);
  answer.status = client.ResponseCode();
  return answer;
}

Answer Post(const QString& url, const QByteArray& body) {
  TVintraIdHTTP client;
  Answer answer;
  answer.body = client.Post(url, body, QStringLiteral("text/plain"));
  answer.status = client.ResponseCode();
  return answer;
}

}  // namespace vintra::service::test

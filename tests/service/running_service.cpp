#include "service/running_service.h"

#include "remote/tls_trust.h"
#include "remote/vintra_id_http.h"

namespace vintra::service::test {

namespace {

ServiceOptions OptionsFor(const QString& dataFolder, const QString& resourceFolder) {
  ServiceOptions options;
  options.port = 0;
  options.dataFolder = dataFolder;
  options.resourceFolder =
      resourceFolder.isEmpty() ? dataFolder + QStringLiteral("/resources") : resourceFolder;
  return options;
}

}  // namespace

RunningService::RunningService(const QString& dataFolder, const QString& resourceFolder)
    : service_(std::make_unique<VintraService>(OptionsFor(dataFolder, resourceFolder), accessLog_)),
      previousValues_(CurrentProcessValues()) {
  service_->bind();
  origin_ = service_->origin();
  TlsTrust::pin(origin_, service_->certificateSha256());
  ProcessValues values = previousValues_;
  values.ApiBaseUrl = origin_;
  values.UiBaseUrl = origin_;
  SetProcessValues(values);
  serving_ = std::thread([this] { service_->run(); });
}

RunningService::~RunningService() {
  stop();
  TlsTrust::unpin(origin_);
  SetProcessValues(previousValues_);
}

void RunningService::stop() {
  if (!serving_.joinable()) return;
  service_->stop();
  serving_.join();
}

Answer Get(const QString& url) {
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

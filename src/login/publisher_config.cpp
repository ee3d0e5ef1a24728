#include "login/publisher_config.h"

#include <mutex>

namespace vintra {

namespace {

struct CurrentConfig {
  std::mutex lock;
  PublisherConfig config = PublisherConfigFrom(Settings::instance());
};

CurrentConfig& Current() {
  static CurrentConfig current;
  return current;
}

}  // namespace

PublisherConfig PublisherConfigFrom(const Settings& settings) {
  return {settings.text(QStringLiteral("publisher.idHost")),
          settings.text(QStringLiteral("publisher.ssoHost")),
          settings.text(QStringLiteral("publisher.apiKey")),
          settings.text(QStringLiteral("publisher.captchaToken")),
          settings.text(QStringLiteral("publisher.track")),
          settings.text(QStringLiteral("publisher.gameConfigUrl")),
          settings.text(QStringLiteral("publisher.captchaImageUrl"))};
}

QString CaptchaImageAddress(const PublisherConfig& config) {
  return QString(config.captchaImageUrl)
      .replace(QStringLiteral("{idHost}"), config.idHost)
      .replace(QStringLiteral("{token}"), config.captchaToken);
}

PublisherConfig CurrentPublisherConfig() {
  CurrentConfig& current = Current();
  const std::lock_guard guard(current.lock);
  return current.config;
}

void SetPublisherConfig(const PublisherConfig& config) {
  CurrentConfig& current = Current();
  const std::lock_guard guard(current.lock);
  current.config = config;
}

}  // namespace vintra

/*
 * Keeps one process-wide set of publisher values behind a lock. The first read or replacement
 * fills it from the settings; later settings changes are not picked up.
 */
#include "login/publisher_config.h"

#include "base/locked_value.h"

namespace vintra {

namespace {

LockedValue<PublisherConfig>& Current() {
  static LockedValue<PublisherConfig> current(PublisherConfigFrom(Settings::instance()));
  return current;
}

}  // namespace

PublisherConfig PublisherConfigFrom(const Settings& settings) {
  // The values fill the struct by position and all are QString, so a swapped pair would still
  // compile: keep the order of its fields.
  return {settings.text(QStringLiteral("publisher.idHost")),
          settings.text(QStringLiteral("publisher.ssoHost")),
          settings.text(QStringLiteral("publisher.apiKey")),
          settings.text(QStringLiteral("publisher.captchaToken")),
          settings.text(QStringLiteral("publisher.track")),
          settings.text(QStringLiteral("publisher.gameConfigUrl")),
          settings.text(QStringLiteral("publisher.captchaImageUrl"))};
}

QString CaptchaImageAddress(const PublisherConfig& config) {
  // Works on a copy, since replace() edits in place.
  return QString(config.captchaImageUrl)
      .replace(QStringLiteral("{idHost}"), config.idHost)
      .replace(QStringLiteral("{token}"), config.captchaToken);
}

PublisherConfig CurrentPublisherConfig() { return Current().Get(); }

void SetPublisherConfig(const PublisherConfig& config) { Current().Set(config); }

}  // namespace vintra

#include "base/process_settings.h"

#include <mutex>

#include "base/settings.h"

namespace vintra {

namespace {

// The start-up task writes while windows and pool tasks read: one small lock.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

ProcessValues& Values() {
  static ProcessValues values = DefaultProcessValues();
  return values;
}

QString Read(QString ProcessValues::*member) {
  const std::lock_guard guard(Lock());
  return Values().*member;
}

}  // namespace

ProcessValues DefaultProcessValues() {
  const Settings& settings = Settings::instance();
  const QString baseUrl = settings.text(QStringLiteral("service.baseUrl"));
  const QString userAgent = settings.text(QStringLiteral("http.userAgent"));
  return {baseUrl, baseUrl, settings.text(QStringLiteral("admin.contactUrl")), userAgent,
          userAgent};
}

ProcessValues CurrentProcessValues() {
  const std::lock_guard guard(Lock());
  return Values();
}

QString ApiBaseUrl() { return Read(&ProcessValues::ApiBaseUrl); }
QString UiBaseUrl() { return Read(&ProcessValues::UiBaseUrl); }
QString AdminContactUrl() { return Read(&ProcessValues::AdminContactUrl); }
QString HttpUserAgent() { return Read(&ProcessValues::HttpUserAgent); }
QString ZingUserAgent() { return Read(&ProcessValues::ZingUserAgent); }

void SetReplaceableProcessValues(const QString& adminContactUrl, const QString& httpUserAgent,
                                 const QString& zingUserAgent) {
  const std::lock_guard guard(Lock());
  ProcessValues& values = Values();
  values.AdminContactUrl = adminContactUrl;
  values.HttpUserAgent = httpUserAgent;
  values.ZingUserAgent = zingUserAgent;
}

void SetProcessValues(const ProcessValues& values) {
  const std::lock_guard guard(Lock());
  Values() = values;
}

}  // namespace vintra

/*
 * Keeps one process-wide set of addresses and user agents behind a LockedValue. The first call
 * that touches it fills it from the settings; afterwards the single-value readers and
 * CurrentProcessValues copy out of it, and the two setters write into it.
 */
#include "base/process_settings.h"

#include "base/locked_value.h"
#include "base/settings.h"

namespace vintra {

namespace {

// The start-up task writes while windows and pool tasks read.
LockedValue<ProcessValues>& Current() {
  // Built on first use. If reading the settings throws, the static stays unbuilt and the next call
  // tries again.
  static LockedValue<ProcessValues> values(DefaultProcessValues());
  return values;
}

// The lambda returns a QString by value, so the text is copied inside With and no reference to the
// shared set gets out.
QString Read(QString ProcessValues::*member) {
  return Current().With([member](const ProcessValues& values) { return values.*member; });
}

}  // namespace

ProcessValues DefaultProcessValues() {
  const Settings& settings = Settings::instance();
  const QString baseUrl = settings.text(QStringLiteral("service.baseUrl"));
  const QString userAgent = settings.text(QStringLiteral("http.userAgent"));
  // The order must follow the fields of ProcessValues: all five are QStrings, so a swap would
  // still compile.
  return {baseUrl, baseUrl, settings.text(QStringLiteral("admin.contactUrl")), userAgent,
          userAgent};
}

// Values that must belong together should come from one such copy, since a write may fall between
// two single reads.
ProcessValues CurrentProcessValues() { return Current().Get(); }

QString ApiBaseUrl() { return Read(&ProcessValues::ApiBaseUrl); }
QString UiBaseUrl() { return Read(&ProcessValues::UiBaseUrl); }
QString AdminContactUrl() { return Read(&ProcessValues::AdminContactUrl); }
QString HttpUserAgent() { return Read(&ProcessValues::HttpUserAgent); }
QString ZingUserAgent() { return Read(&ProcessValues::ZingUserAgent); }

void SetReplaceableProcessValues(const QString& adminContactUrl, const QString& httpUserAgent,
                                 const QString& zingUserAgent) {
  // One With call covers all three assignments; split up, they would let a reader see old and new
  // values mixed.
  Current().With([&](ProcessValues& values) {
    values.AdminContactUrl = adminContactUrl;
    values.HttpUserAgent = httpUserAgent;
    values.ZingUserAgent = zingUserAgent;
  });
}

void SetProcessValues(const ProcessValues& values) { Current().Set(values); }

}  // namespace vintra

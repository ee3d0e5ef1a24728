#pragma once

#include <QString>

namespace vintra {

// The process-wide addresses and user agents. They start from the settings (settings.h) and the
// start-up answer may replace the last three; any thread may read them.
struct ProcessValues {
  QString ApiBaseUrl;
  QString UiBaseUrl;
  QString AdminContactUrl;
  QString HttpUserAgent;
  QString ZingUserAgent;
};

// A copy of the current values.
ProcessValues CurrentProcessValues();

QString ApiBaseUrl();
QString UiBaseUrl();
QString AdminContactUrl();
QString HttpUserAgent();
QString ZingUserAgent();

// Replaces the values: the three that the start-up answer may change, or all of them (tests).
void SetReplaceableProcessValues(const QString& adminContactUrl, const QString& httpUserAgent,
                                 const QString& zingUserAgent);
void SetProcessValues(const ProcessValues& values);

// The values as the settings give them, before any start-up answer.
ProcessValues DefaultProcessValues();

}  // namespace vintra

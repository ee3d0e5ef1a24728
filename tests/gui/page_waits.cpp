/*
 * Loads pages, runs scripts and serves HTML for tests, with each wait processing events until the
 * engine's callback has set a result.
 */
#include "page_waits.h"

#include <QWebEnginePage>
#include <memory>
#include <optional>

#include "support/https_test_server.h"
#include "support/ui_events.h"

namespace vintra {

bool LoadAndWait(QWebEnginePage& page, const QUrl& url) {
  std::optional<bool> result;
  // Connected before load, so the end cannot be missed.
  const auto connection =
      QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { result = ok; });
  page.load(url);
  ProcessEventsUntil([&] { return result.has_value(); });
  // The handler writes to a local, so it has to go before the return; a load that ends after a
  // timed-out wait would otherwise write to a dead variable.
  QObject::disconnect(connection);
  return result.value_or(false);
}

QVariant RunScriptAndWait(QWebEnginePage& page, const QString& script) {
  // The result may come after a timed-out wait, so it goes to storage the callback shares.
  auto result = std::make_shared<std::optional<QVariant>>();
  page.runJavaScript(script, [result](const QVariant& value) { *result = value; });
  ProcessEventsUntil([&] { return result->has_value(); });
  return result->value_or(QVariant());
}

void ServeHtml(HttpsTestServer& server, const std::string& path, const std::string& html) {
  // Captured by copy, as requests come after this call has returned.
  server.on("GET", path, [html](const httplib::Request&, httplib::Response& response) {
    response.set_content(html, "text/html; charset=utf-8");
  });
}

}  // namespace vintra

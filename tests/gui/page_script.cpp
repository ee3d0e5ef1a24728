#include "gui/page_script.h"

#include <QDeadlineTimer>
#include <QWebEnginePage>
#include <memory>
#include <optional>

#include "support/ui_events.h"

namespace vintra {

QVariant EvaluateScript(QWebEnginePage* page, const QString& code,
                        std::chrono::milliseconds limit) {
  // Shared with the callback, which may still come after the limit.
  auto result = std::make_shared<std::optional<QVariant>>();
  page->runJavaScript(code, [result](const QVariant& value) { *result = value; });
  ProcessEventsUntil([&] { return result->has_value(); }, limit);
  return result->value_or(QVariant());
}

bool WaitForScriptValue(QWebEnginePage* page, const QString& code, const QVariant& expected,
                        std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  while (!deadline.hasExpired()) {
    if (EvaluateScript(page, code) == expected) return true;
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace vintra

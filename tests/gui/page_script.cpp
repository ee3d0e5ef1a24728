/*
 * Runs scripts in a web page and clicks its elements, turning the engine's asynchronous answers
 * into plain return values. EvaluateScript is the base: it starts the script and processes events
 * until the callback has stored a result. WaitForScriptValue repeats it, and ClickElement uses it
 * to find where to click.
 */
#include "gui/page_script.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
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
  // Checked only between evaluations, each of which may take up to its own 10 s, so the call can
  // outlast the limit. A limit of 0 returns false without running the script.
  const QDeadlineTimer deadline(limit);
  while (!deadline.hasExpired()) {
    if (EvaluateScript(page, code) == expected) return true;
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  return false;
}

bool ClickElement(QWebEngineView& view, const QString& elementId) {
  // The id is placed between single quotes in the script, so it must hold none. A missing element
  // gives an empty list.
  const QVariantList middle =
      EvaluateScript(view.page(),
                     QStringLiteral("(function (e) { if (!e) return []; var r = "
                                    "e.getBoundingClientRect(); return [r.left + r.width / 2, "
                                    "r.top + r.height / 2]; })(document.getElementById('%1'))")
                         .arg(elementId))
          .toList();
  // The view's focus proxy is the child widget that takes the page's input.
  QWidget* surface = view.focusProxy();
  if (middle.size() != 2 || surface == nullptr) return false;
  const QPointF at(middle[0].toDouble(), middle[1].toDouble());
  const QPointF global = surface->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &press);
  QCoreApplication::sendEvent(surface, &release);
  return true;
}

}  // namespace vintra

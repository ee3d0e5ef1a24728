#pragma once

#include <QString>
#include <QVariant>
#include <chrono>

class QWebEnginePage;
class QWebEngineView;

namespace vintra {

// Runs the script in the page's main frame and returns its result; an invalid QVariant when no
// result came within the limit.
QVariant EvaluateScript(QWebEnginePage* page, const QString& code,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

// Evaluates the script again and again until it gives `expected` or the limit passes.
bool WaitForScriptValue(QWebEnginePage* page, const QString& code, const QVariant& expected,
                        std::chrono::milliseconds limit = std::chrono::seconds(20));

// Clicks the middle of the page's element with that id as the user does, with the left mouse
// button on the view, so the page sees a user gesture. Returns false when the element is missing.
bool ClickElement(QWebEngineView& view, const QString& elementId);

}  // namespace vintra

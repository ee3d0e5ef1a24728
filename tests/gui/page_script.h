#pragma once

#include <QString>
#include <QVariant>
#include <chrono>

class QWebEnginePage;

namespace vintra {

// Runs the script in the page's main frame and returns its result; an invalid QVariant when no
// result came within the limit.
QVariant EvaluateScript(QWebEnginePage* page, const QString& code,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

// Evaluates the script again and again until it gives `expected` or the limit passes.
bool WaitForScriptValue(QWebEnginePage* page, const QString& code, const QVariant& expected,
                        std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace vintra

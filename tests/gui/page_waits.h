#pragma once

#include <httplib.h>

#include <QString>
#include <QUrl>
#include <QVariant>
#include <string>

class QWebEnginePage;

namespace vintra {

class HttpsTestServer;

// Loads the address in the page and waits for the load to end; returns whether it succeeded.
bool LoadAndWait(QWebEnginePage& page, const QUrl& url);

// Runs the script in the page's main world and waits for its result.
QVariant RunScriptAndWait(QWebEnginePage& page, const QString& script);

// Answers GET path on the server with the HTML text.
void ServeHtml(HttpsTestServer& server, const std::string& path, const std::string& html);

}  // namespace vintra

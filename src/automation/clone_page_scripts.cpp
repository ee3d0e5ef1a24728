/*
 * Builds one-line calls to the clone page's script functions, with each text passed through
 * Literal so that it arrives quoted and escaped.
 */
#include "automation/clone_page_scripts.h"

#include "codec/ascii_json.h"

namespace vintra {
namespace {

QString Literal(const QString& text) { return QString::fromStdString(AsciiJsonString(text)); }

}  // namespace

QString AutoResultScript(const QString& username, const QString& server, bool success) {
  // The arg overload taking several texts fills all places in one pass, so a username containing
  // "%2" stays as it is.
  return QStringLiteral("logResult(%1, %2, %3);")
      .arg(Literal(username), Literal(server),
           success ? QStringLiteral("true") : QStringLiteral("false"));
}

QString AutoProgressScript(const QString& username, const QString& server, int attempt) {
  return QStringLiteral("autoProgress(%1, %2, %3);")
      .arg(Literal(username), Literal(server), QString::number(attempt));
}

QString AutoMessageScript(const QString& text) {
  return QStringLiteral("autoMessage(%1);").arg(Literal(text));
}

QString AutoFinishedScript() { return QStringLiteral("autoFinished();"); }

}  // namespace vintra

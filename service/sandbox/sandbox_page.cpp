/*
 * Fills one HTML template by a single arg() call with all three texts, so a "%2" or "%3" inside
 * the title stays as text and is not replaced in turn.
 */
#include "service/sandbox/sandbox_page.h"

namespace vintra::service {

void AnswerSandboxPage(HttpAnswer& response, const QString& title, const QString& text,
                       int status) {
  const QString page =
      QStringLiteral(
          "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<title>%1</title>\n</head>\n<body>\n"
          "<p><strong>%2</strong></p>\n<h1>%1</h1>\n<p>%3</p>\n</body>\n</html>\n")
          .arg(title.toHtmlEscaped(), QString::fromUtf8(kSandboxNotice), text.toHtmlEscaped());
  response.status = status;
  response.setContent(page.toStdString(), "text/html; charset=utf-8");
}

}  // namespace vintra::service

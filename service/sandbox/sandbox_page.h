#pragma once

#include <QString>

#include "service/http/http_answer.h"

namespace vintra::service {

// The line every page of the publisher sandbox shows, so nobody takes it for the real publisher.
inline constexpr char kSandboxNotice[] = "Publisher sandbox \u2014 for offline demos and tests";

// Answers with a small HTML page: the title, the sandbox notice, then the text as a paragraph.
// Both texts are escaped.
void AnswerSandboxPage(HttpAnswer& response, const QString& title, const QString& text,
                       int status = 200);

}  // namespace vintra::service

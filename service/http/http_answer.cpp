/*
 * Fills in a handler's answer, keeping line breaks out of its headers and letting a text body and
 * a file replace one another.
 */
#include "service/http/http_answer.h"

namespace vintra::service {

namespace {

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

void HttpAnswer::setHeader(const std::string& name, const std::string& value) {
  if (HasLineBreak(name) || HasLineBreak(value)) return;
  headers.emplace_back(name, value);
}

void HttpAnswer::setContent(std::string content, const std::string& contentType) {
  body = std::move(content);
  file.clear();
  setHeader("Content-Type", contentType);
}

void HttpAnswer::setFile(const QString& path, const std::string& contentType) {
  body.clear();
  file = path;
  setHeader("Content-Type", contentType);
}

void HttpAnswer::setRedirect(const std::string& location, int redirectStatus) {
  // Checked before the status is touched, or a dropped Location would leave a redirect without a
  // target.
  if (HasLineBreak(location)) return;
  setHeader("Location", location);
  // 308 stays as it is, while 200 or 404 becomes 302.
  status = redirectStatus >= 300 && redirectStatus < 400 ? redirectStatus : 302;
}

}  // namespace vintra::service

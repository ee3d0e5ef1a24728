#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace vintra::service {

// What a handler answers: a status (200 unless it says otherwise), headers in the order given
// (a name may come more than once, as Set-Cookie does), and either a body held in memory or a
// file that is sent from the disk a piece at a time, so that a large answer costs no memory.
struct HttpAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  QString file;  // when not empty, the body is this file's content

  // Adds a header; a name or value with a line break is dropped, so no answer can be split.
  void setHeader(const std::string& name, const std::string& value);
  void setContent(std::string content, const std::string& contentType);
  void setFile(const QString& path, const std::string& contentType);
  // Location and status; a status that is no redirect becomes 302.
  void setRedirect(const std::string& location, int redirectStatus = 302);
};

}  // namespace vintra::service

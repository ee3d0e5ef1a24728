#pragma once

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "service/http/http_answer.h"

namespace vintra::service {

// An answer as it goes on the wire: its status (500 when its file cannot be read) and the message
// with the body held in memory, read from its file while it is sent, or none (for HEAD).
struct AnswerMessage {
  int status = 0;
  std::variant<std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>>,
               std::shared_ptr<boost::beast::http::response<boost::beast::http::file_body>>,
               std::shared_ptr<boost::beast::http::response<boost::beast::http::empty_body>>>
      response;
};

// The message of a handler's answer to a request of that method: the default headers, then the
// answer's own, a Content-Type for a body that has none ("text/plain"), its length, and whether
// the connection stays open (for idleTimeout) or closes after it.
AnswerMessage MakeAnswerMessage(const std::string& method, HttpAnswer answer,
                                const std::vector<std::pair<std::string, std::string>>& defaults,
                                bool lastAnswer, std::chrono::milliseconds idleTimeout);

}  // namespace vintra::service

/*
 * Turns a handler's answer into a Beast response that is ready to be written. The body is the
 * answer's file, its text in memory, or nothing for a HEAD request. In each case the head is built
 * first and moved into the response, and the length is set last. A file that cannot be opened
 * turns the whole answer into a plain 500.
 */
#include "service/http/answer_message.h"

#include <QFile>

namespace vintra::service {

namespace http = boost::beast::http;

namespace {

using Head = http::response_header<>;

Head HeadOf(int status, const std::vector<std::pair<std::string, std::string>>& headers,
            bool hasBody, bool lastAnswer, std::chrono::milliseconds idleTimeout) {
  Head head;
  head.version(11);
  head.result(static_cast<unsigned>(status));
  bool typed = false;
  for (const auto& [name, value] : headers) {
    // Inserting keeps repeated names such as Set-Cookie as separate lines; Connection is set
    // further down and replaces any value given here.
    head.insert(name, value);
    typed = typed || boost::beast::iequals(name, "Content-Type");
  }
  if (hasBody && !typed) head.set(http::field::content_type, "text/plain");
  if (lastAnswer) {
    head.set(http::field::connection, "close");
  } else {
    head.set(http::field::connection, "Keep-Alive");
    // Rounded up to whole seconds: 1500 ms gives timeout=2.
    head.set(
        http::field::keep_alive,
        "timeout=" + std::to_string(std::chrono::ceil<std::chrono::seconds>(idleTimeout).count()));
  }
  return head;
}

std::vector<std::pair<std::string, std::string>> AllHeaders(
    const std::vector<std::pair<std::string, std::string>>& defaults, const HttpAnswer& answer) {
  std::vector<std::pair<std::string, std::string>> headers = defaults;
  headers.insert(headers.end(), answer.headers.begin(), answer.headers.end());
  return headers;
}

// The answer to a HEAD request states the length that the body would have had.
AnswerMessage WithoutBody(Head head, std::uint64_t length, int status) {
  auto response = std::make_shared<http::response<http::empty_body>>(std::move(head));
  response->content_length(length);
  return {status, std::move(response)};
}

}  // namespace

AnswerMessage MakeAnswerMessage(const std::string& method, HttpAnswer answer,
                                const std::vector<std::pair<std::string, std::string>>& defaults,
                                bool lastAnswer, std::chrono::milliseconds idleTimeout) {
  const bool headOnly = method == "HEAD";
  if (!answer.file.isEmpty()) {
    http::file_body::value_type file;
    boost::beast::error_code error;
    file.open(QFile::encodeName(answer.file).constData(), boost::beast::file_mode::scan, error);
    if (error) {
      HttpAnswer failure;
      failure.status = 500;
      failure.setContent("Internal error", "text/plain");
      // The failure names no file, so this goes one level deep at most; the answer's own headers
      // are lost with it, the defaults stay.
      return MakeAnswerMessage(method, std::move(failure), defaults, lastAnswer, idleTimeout);
    }
    Head head = HeadOf(answer.status, AllHeaders(defaults, answer), true, lastAnswer, idleTimeout);
    if (headOnly) return WithoutBody(std::move(head), file.size(), answer.status);
    auto response =
        std::make_shared<http::response<http::file_body>>(std::move(head), std::move(file));
    response->prepare_payload();
    return {answer.status, std::move(response)};
  }
  // The head asks whether the body is empty, so it must be built before the body is moved out
  // below.
  Head head = HeadOf(answer.status, AllHeaders(defaults, answer), !answer.body.empty(), lastAnswer,
                     idleTimeout);
  if (headOnly) return WithoutBody(std::move(head), answer.body.size(), answer.status);
  auto response =
      std::make_shared<http::response<http::string_body>>(std::move(head), std::move(answer.body));
  response->prepare_payload();
  return {answer.status, std::move(response)};
}

}  // namespace vintra::service

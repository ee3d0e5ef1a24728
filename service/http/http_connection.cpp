/*
 * Drives a TLS connection as a chain of asynchronous steps: handshake, wait, head, body, worker,
 * answer, and back to the wait or on to the close. Each pending step holds a shared pointer to the
 * connection, so the object lives until the last of them has finished. A request that breaks a
 * limit skips the worker and goes through refuse straight to answer. The handler runs on a worker
 * thread and its result is posted back to the stream's executor, which keeps the stream, parser
 * and buffer off the workers. One timer is set anew at each phase, and its expiry closes the
 * socket.
 */
#include "service/http/http_connection.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <stdexcept>

#include "service/http/answer_message.h"
#include "service/http/http_server.h"

namespace vintra::service {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;

namespace {

// Room for the request line and the line ends besides the header allowance; past it the head is
// refused while it is read.
constexpr std::uint32_t kLargestHead = kLargestHeaderSection + 16 * 1024;
// How much a read takes at a time while waiting for a request or a body without framing.
constexpr std::size_t kReadPiece = 4 * 1024;
// How long a closing connection waits for the client's TLS close.
constexpr auto kClosingTime = std::chrono::seconds(1);

// Names, values, ": " and CR LF of every header.
std::size_t HeaderTextSize(const HttpHeaders& headers) {
  std::size_t size = 0;
  // "Host" with the value "example" counts 4 + 7 + 4 = 15.
  for (const auto& [name, value] : headers) size += name.size() + value.size() + 4;
  return size;
}

// A body the server would have to unpack: however small on the wire, it could grow to any size.
bool IsCompressed(const HttpRequest& request) {
  const std::string encoding = request.header("Content-Encoding");
  return !encoding.empty() && encoding != "identity";
}

bool IsEnd(const error_code& error) {
  // The stream ends with eof after a TLS close notify, and with stream_truncated when the TCP
  // connection ends without one.
  return error == net::error::eof || error == net::ssl::error::stream_truncated;
}

// Methods whose request, without a length or chunks, carries a body up to the end of the
// connection.
bool TakesUnframedBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

// The request line and headers the parser has taken in so far.
HttpRequest HeadOf(const http::request<http::string_body>& message, const std::string& address) {
  HttpRequest request;
  request.method = std::string(message.method_string());
  ParseTarget(std::string_view(message.target().data(), message.target().size()), request);
  for (const auto& field : message) {
    request.headers.emplace(std::string(field.name_string()), std::string(field.value()));
  }
  request.remoteAddress = address;
  return request;
}

void Serve(const HttpServerSetup& setup, HttpRequest& request, HttpAnswer& answer) {
  try {
    if (!setup.routes.dispatch(request, answer)) answer.status = 404;
    // Measures a body in memory; a file is not counted here. Thrown inside the try, so that an
    // oversized answer is replaced in the same way as a handler's failure.
    if (answer.body.size() > setup.limits.largestAnswer) {
      throw std::length_error("The answer is larger than the largest answer allowed");
    }
  } catch (...) {
    // Starts afresh, so that no header or body from the failed handler reaches the client.
    answer = HttpAnswer();
    setup.answerFailure(request, answer, std::current_exception());
  }
}

}  // namespace

// One request and its answer, shared by the I/O threads and the worker that answers it.
struct HttpConnection::Exchange {
  HttpRequest request;
  HttpAnswer answer;
  bool lastAnswer = false;
  bool refused = false;  // the request was not read whole: the connection ends without a wait
  // Taken when the exchange is made, after the request has been read, so the time reported in
  // onSent covers the queue, the handler and the sending.
  Clock::time_point received = Clock::now();
};

// The clock takes its executor from the member, as the parameter has been moved from by then;
// stream_ must therefore stay declared before clock_.
HttpConnection::HttpConnection(Stream stream, const ServerParts& parts, std::string address)
    : stream_(std::move(stream)),
      clock_(stream_.get_executor()),
      parts_(parts),
      address_(std::move(address)) {}

// Runs once the last pending step lets go of the connection, so a closed connection still counts
// for its address until then.
HttpConnection::~HttpConnection() { parts_.count.remove(address_); }

void HttpConnection::start() {
  const HttpLimits& limits = parts_.setup.limits;
  requestStart_ = Clock::now();
  // The handshake and the wait for the first request share this one span: with 10 s idle and 30 s
  // for a request, both must be over in 10 s.
  runClockUntil(requestStart_ + std::min(limits.idleTimeout, limits.requestDeadline));
  stream_.async_handshake(net::ssl::stream_base::server,
                          [self = shared_from_this()](error_code error) {
                            if (error) return self->close();
                            self->waitForRequest();
                          });
}

void HttpConnection::runClockUntil(Clock::time_point end) {
  // Setting the expiry cancels the wait before it, so a phase starts its own clock without
  // stopping the last one.
  clock_.expires_at(end);
  clock_.async_wait([self = shared_from_this()](error_code error) {
    // A clock set again meanwhile cancels this wait, or has not run out yet.
    if (error || self->clock_.expiry() > Clock::now()) return;
    self->cut();
  });
}

void HttpConnection::waitForRequest() {
  const HttpLimits& limits = parts_.setup.limits;
  // The first request keeps the start and the clock set before the handshake; later ones begin
  // anew here.
  if (!firstRequest_) {
    requestStart_ = Clock::now();
    if (buffer_.size() == 0) runClockUntil(requestStart_ + limits.idleTimeout);
  }
  // Bytes read past the last request already belong to the next one. Waiting on the socket instead
  // could stall, as the client may have nothing more to send.
  if (buffer_.size() > 0) return readHead();
  stream_.async_read_some(buffer_.prepare(kReadPiece),
                          [self = shared_from_this()](error_code error, std::size_t size) {
                            if (error) return self->close();
                            self->buffer_.commit(size);
                            // On a kept connection the idle time does not count towards the
                            // request, which starts with its first bytes.
                            if (!self->firstRequest_) self->requestStart_ = Clock::now();
                            self->readHead();
                          });
}

void HttpConnection::readHead() {
  const HttpLimits& limits = parts_.setup.limits;
  // Counted from the request's start, not from now: a handshake of 2 s leaves 28 s of a 30 s
  // deadline for the first request.
  runClockUntil(requestStart_ + limits.requestDeadline);
  // A parser takes in a single message, so each request gets a new one.
  parser_.emplace();
  parser_->header_limit(kLargestHead);
  parser_->body_limit(limits.largestBody);
  http::async_read_header(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](error_code error, std::size_t) { self->onHead(error); });
}

void HttpConnection::onHead(error_code error) {
  if (error == http::error::header_limit) return refuse(431, nullptr);
  // A Content-Length over the limit fails here already, before any of the body is read.
  if (error == http::error::body_limit) return refuse(413, "The request body is too large");
  if (IsEnd(error) || error == http::error::end_of_stream ||
      error == net::error::operation_aborted) {
    return close();
  }
  if (error) return refuse(400, nullptr);
  const HttpRequest head = HeadOf(parser_->get(), address_);
  // The parser's limit is on raw bytes; these are on what it found: 100 headers pass, 101 are
  // refused.
  if (head.headers.size() > kMostRequestHeaders ||
      HeaderTextSize(head.headers) > kLargestHeaderSection) {
    return refuse(431, nullptr);
  }
  if (IsCompressed(head)) return refuse(415, nullptr);
  // Without a length or chunks the parser is done after the head, so unframed bodies have to be
  // told apart below by their method.
  if (!parser_->is_done()) return readBody();
  if (!parser_->get().has_content_length() && TakesUnframedBody(head.method)) {
    // What was read past the head is the start of the body, so it leaves the buffer and is not
    // taken for another request.
    const std::string start = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    return readUntilEnd(start);
  }
  handOver({}, false);
}

void HttpConnection::readBody() {
  // Run at once, or after the go-ahead has been written when the client holds its body back for
  // one. If that write fails, no read starts and the request's clock ends the connection.
  const auto read = [self = shared_from_this()] {
    http::async_read(self->stream_, self->buffer_, *self->parser_,
                     [self](error_code error, std::size_t) {
                       // The size of a chunked body shows only as it arrives, so the limit can be
                       // passed here as well as at the head.
                       if (error == http::error::body_limit) {
                         return self->refuse(413, "The request body is too large");
                       }
                       if (error) return self->close();
                       self->handOver({}, false);
                     });
  };
  if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return read();
  auto goOn = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
  http::async_write(stream_, *goOn, [goOn, read](error_code error, std::size_t) {
    if (!error) read();
  });
}

void HttpConnection::readUntilEnd(std::string body) {
  // Checked before each read, so the body can pass the limit by one piece at most: with a limit of
  // 10000, 8192 bytes read on, and 12288 are refused.
  if (body.size() > parts_.setup.limits.largestBody) {
    return refuse(413, "The request body is too large");
  }
  auto received = std::make_shared<std::string>(std::move(body));
  stream_.async_read_some(buffer_.prepare(kReadPiece), [self = shared_from_this(), received](
                                                           error_code error, std::size_t size) {
    if (IsEnd(error)) return self->handOver(std::move(*received), true);
    if (error) return self->close();
    self->buffer_.commit(size);
    received->append(beast::buffers_to_string(self->buffer_.data()));
    // Emptied each round, so that the next append takes the new bytes alone.
    self->buffer_.consume(self->buffer_.size());
    self->readUntilEnd(std::move(*received));
  });
}

void HttpConnection::handOver(std::string unframedBody, bool lastRequest) {
  auto exchange = std::make_shared<Exchange>();
  auto& message = parser_->get();
  exchange->request = HeadOf(message, address_);
  exchange->request.body = lastRequest ? std::move(unframedBody) : std::move(message.body());
  AddFormParams(exchange->request);
  // Read before the parser is reset, because message refers into it. A body that ran to the end of
  // the connection leaves no way to send another request.
  exchange->lastAnswer = lastRequest || !message.keep_alive();
  parser_.reset();
  // The request's clock runs on while it waits for a worker and while the handler works.
  parts_.workers.post([self = shared_from_this(), exchange] {
    // The clock may have closed the connection while the request was queued; the handler is then
    // not run. closed_ is atomic because this reads it on a worker thread.
    if (self->closed_) return;
    Serve(self->parts_.setup, exchange->request, exchange->answer);
    net::post(self->stream_.get_executor(), [self, exchange] { self->answer(exchange); });
  });
}

void HttpConnection::refuse(int status, const char* text) {
  auto exchange = std::make_shared<Exchange>();
  // Reading may have failed before the method was known; the request then stays empty, and onSent
  // does not report it. A known HEAD keeps the refusal free of a body.
  if (parser_ && !parser_->get().method_string().empty())
    exchange->request = HeadOf(parser_->get(), address_);
  parser_.reset();
  exchange->answer.status = status;
  if (text != nullptr) exchange->answer.setContent(text, "text/plain");
  exchange->lastAnswer = true;
  exchange->refused = true;
  answer(exchange);
}

void HttpConnection::answer(std::shared_ptr<Exchange> exchange) {
  // The request's clock may have run out while the handler worked.
  if (closed_) return;
  const HttpServerSetup& setup = parts_.setup;
  runClockUntil(Clock::now() + setup.limits.answerDeadline);
  AnswerMessage message =
      MakeAnswerMessage(exchange->request.method, std::move(exchange->answer), setup.defaultHeaders,
                        exchange->lastAnswer, setup.limits.idleTimeout);
  // The status can differ from the handler's, as an unreadable file makes it 500; onSent reports
  // what was really sent.
  exchange->answer.status = message.status;
  std::visit([this, &exchange](auto& response) { send(std::move(response), exchange); },
             message.response);
}

template <class Response>
void HttpConnection::send(std::shared_ptr<Response> response, std::shared_ptr<Exchange> exchange) {
  http::async_write(stream_, *response,
                    [self = shared_from_this(), response, exchange](error_code error, std::size_t) {
                      self->onSent(exchange, error);
                    });
}

void HttpConnection::onSent(const std::shared_ptr<Exchange>& exchange, error_code error) {
  const HttpServerSetup& setup = parts_.setup;
  if (!error && !exchange->request.method.empty() && setup.answered) {
    setup.answered(
        exchange->request, exchange->answer.status,
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - exchange->received));
  }
  // After a refusal unread request bytes may still be coming in, so the TLS close is not waited
  // for.
  if (error || exchange->refused) return close();
  if (exchange->lastAnswer) return linger();
  firstRequest_ = false;
  // Gives back the buffer's memory while the connection sits idle.
  if (buffer_.size() == 0) buffer_.shrink_to_fit();
  waitForRequest();
}

void HttpConnection::linger() {
  runClockUntil(Clock::now() + kClosingTime);
  // Waits for the client's own TLS close; if none comes within kClosingTime, the clock cuts the
  // connection.
  stream_.async_shutdown([self = shared_from_this()](error_code) { self->close(); });
}

void HttpConnection::cut() {
  // What the client has not taken yet is dropped, not sent on after the close.
  error_code ignored;
  stream_.next_layer().set_option(net::socket_base::linger(true, 0), ignored);
  close();
}

void HttpConnection::close() {
  // The first call does the work. Closing the socket makes pending steps fail, and their handlers
  // may call this again.
  if (closed_.exchange(true)) return;
  error_code ignored;
  clock_.cancel();
  stream_.next_layer().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
  stream_.next_layer().close(ignored);
}

}  // namespace vintra::service

/*
 * Drives TVintraIdHTTP against local HTTPS servers that record each request, and compares what
 * went over the wire with what the client reports back. It covers headers, redirects, timeouts,
 * certificate pins, and the encoding of bodies and forms. Failures are caught by TransportErrorOf,
 * so that a test can check the error's type name and then go on to check that the server saw
 * nothing. The fixture's server is pinned for the length of each test, because its certificate
 * would be refused otherwise.
 */
#include "net/vintra_id_http.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <thread>

#include "base/process_settings.h"
#include "net/tls_trust.h"
#include "support/https_test_server.h"
#include "support/loopback_listener.h"

namespace vintra {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> HeaderOf(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  // Keeps a header that was not sent apart from one sent empty. When a name occurs twice, find
  // gives just one of the values, which is why some tests also count them.
  if (found == request.headers.end()) return std::nullopt;
  return found->second;
}

// Runs the request and returns the transport error it raised; fails the test when none.
HttpTransportError TransportErrorOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const HttpTransportError& error) {
    return error;
  }
  ADD_FAILURE() << "the request raised no transport error";
  return HttpTransportError(TransportFailure::Transfer, QStringLiteral("none raised"));
}

class VintraIdHttpTest : public testing::Test {
 protected:
  // Must stay above pin_: the pin is built from the running server and has to be removed before
  // the server is destroyed.
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
};

TEST_F(VintraIdHttpTest, SendsTheFixedHeadersAndTheUserAgentOfConstructionOverHttp11) {
  // These values are shared by the whole process, so they are saved here and put back once the
  // request is done.
  const ProcessValues saved = CurrentProcessValues();
  ProcessValues values = saved;
  values.HttpUserAgent = QStringLiteral("Agent/1.0 (at construction)");
  SetProcessValues(values);
  TVintraIdHTTP client;
  // Changed after the client was built: if the agent were read for each request, the server would
  // see Agent/2.0.
  values.HttpUserAgent = QStringLiteral("Agent/2.0 (later)");
  SetProcessValues(values);

  std::string version;
  server_.on("GET", "/page", [&](const httplib::Request& request, httplib::Response& response) {
    version = request.version;
    response.set_content("ok", "text/plain");
  });
  EXPECT_EQ(client.Get(server_.url("/page")), "ok");
  SetProcessValues(saved);

  EXPECT_EQ(version, "HTTP/1.1");
  const RecordedRequest request = server_.requests().at(0);
  // A std::nullopt means the header must not be sent at all; an empty value would not match it.
  const std::pair<std::string, std::optional<std::string>> expected[] = {
      {"Accept", "*/*"},
      {"Connection", "keep-alive"},
      {"Cache-Control", "no-cache"},
      {"Accept-Language", "en,vi;q=0.9,vi-VN;q=0.8,en-US;q=0.7"},
      {"User-Agent", "Agent/1.0 (at construction)"},
      {"Accept-Encoding", std::nullopt},
      {"Cookie", std::nullopt},
      {"Referer", std::nullopt},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(HeaderOf(request, name), value) << name;
    // A header sent twice would pass the comparison above, which looks at one value only.
    EXPECT_LE(request.headers.count(name), 1u) << name;
  }
}

TEST_F(VintraIdHttpTest, HeadersCanBeSetReplacedAndCleared) {
  struct Case {
    const char* what;
    std::function<void(TVintraIdHTTP&)> change;
    std::string header;
    std::optional<std::string> received;
  };
  // Each change runs on a new client. The cases cover both orders of setting and clearing, and the
  // count below catches a replaced header that is sent next to the old one.
  const Case cases[] = {
      {"an extra header", [](auto& c) { c.SetHeader("Origin", "https://id.example"); }, "Origin",
       "https://id.example"},
      {"a fixed header replaced, whatever the case of its name",
       [](auto& c) { c.SetHeader("accept", "text/html"); }, "Accept", "text/html"},
      {"a fixed header cleared", [](auto& c) { c.ClearHeader("Accept"); }, "Accept", std::nullopt},
      {"the user agent cleared", [](auto& c) { c.ClearHeader("User-Agent"); }, "User-Agent",
       std::nullopt},
      {"Accept-Encoding set, then cleared",
       [](auto& c) {
         c.SetHeader("Accept-Encoding", "gzip");
         c.ClearHeader("Accept-Encoding");
       },
       "Accept-Encoding", std::nullopt},
      {"a cleared header set again",
       [](auto& c) {
         c.ClearHeader("Referer");
         c.SetHeader("Referer", "https://id.example/login-game");
       },
       "Referer", "https://id.example/login-game"},
  };
  server_.serve("/page", "ok");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TVintraIdHTTP client;
    cases[i].change(client);
    client.Get(server_.url("/page"));
    // Each case sends exactly one request, so case i is entry i of the server's record.
    const RecordedRequest request = server_.requests().at(i);
    EXPECT_EQ(HeaderOf(request, cases[i].header), cases[i].received) << cases[i].what;
    EXPECT_LE(request.headers.count(cases[i].header), 1u) << cases[i].what;
  }
}

TEST_F(VintraIdHttpTest, FollowsRedirectsFromAPostToTheLastAddress) {
  // The login's shape: the form post is answered by 302, and the browser-like switch to GET
  // carries on through the chain.
  const auto redirect = [this](const std::string& method, const std::string& from,
                               const std::string& to, int status) {
    // The absolute target is worked out now and captured by value, because the handler runs long
    // after the arguments of this lambda are gone.
    server_.on(method, from,
               [target = server_.url(to).toStdString(), status](const httplib::Request&,
                                                                httplib::Response& response) {
                 response.set_redirect(target, status);
                 // The redirects have a body too, so a client that collected the bodies of all
                 // hops would return more than "arrived".
                 response.set_content("moved", "text/plain");
               });
  };
  redirect("POST", "/alogin", "/hop", 302);
  redirect("GET", "/hop", "/other", 301);
  redirect("GET", "/other", "/server-game?mess=succ&x=1", 303);
  server_.serve("/server-game", "arrived");

  TVintraIdHTTP client;
  EXPECT_EQ(client.PostForm(server_.url("/alogin"), {{"u", "name"}}), "arrived");

  EXPECT_EQ(client.ResponseCode(), 200);
  // The address of the last hop keeps its query, while the path recorded by the server, compared
  // below, leaves it out.
  EXPECT_EQ(client.LastUrl(), server_.url("/server-game?mess=succ&x=1"));
  const std::vector<RecordedRequest> requests = server_.requests();
  // An ASSERT, because the loop below indexes expected, which has four entries, by the number of
  // requests.
  ASSERT_EQ(requests.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"POST", "/alogin"}, {"GET", "/hop"}, {"GET", "/other"}, {"GET", "/server-game"}};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(std::pair(requests[i].method, requests[i].path), expected[i]) << i;
  }
  // Starts at 1, since request 0 is the post itself and does carry the form.
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].body, "") << "the form is not posted again";
    EXPECT_EQ(HeaderOf(requests[i], "Content-Type"), std::nullopt) << "no form, no form type";
  }
}

TEST_F(VintraIdHttpTest, APostGoesOnThroughA307OnlyOnItsOwnOriginAndEveryGetHopHasNoFormType) {
  // The form is posted, kept through a relative 307 on the same server, then a 307 points at
  // another server: that hop and the ones after it are GETs without the form or its type.
  HttpsTestServer other;
  const ScopedTlsPin otherPin(other);
  const auto redirect = [](HttpsTestServer& server, const std::string& method,
                           const std::string& from, const std::string& location, int status) {
    server.on(method, from, [location, status](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(location, status);
    });
  };
  redirect(server_, "POST", "/alogin", "/alogin/check", 307);
  // A 307 asks the client to repeat the method and body. Followed to the letter, it would post the
  // name and the password to the other server.
  redirect(server_, "POST", "/alogin/check", other.url("/back").toStdString(), 307);
  // A relative address is resolved against the server that sent it, so /done is looked for on the
  // other server and not on the one that got the form.
  redirect(other, "GET", "/back", "/done?mess=succ", 301);
  other.serve("/done", "arrived");

  TVintraIdHTTP client;
  EXPECT_EQ(client.PostForm(server_.url("/alogin"), {{"u", "name"}, {"p", "secret"}}), "arrived");
  EXPECT_EQ(client.LastUrl(), other.url("/done?mess=succ"));

  const std::vector<RecordedRequest> posted = server_.requests();
  // Two posts: /alogin and the same-origin hop to /alogin/check, each with the whole form and its
  // type.
  ASSERT_EQ(posted.size(), 2u);
  for (const RecordedRequest& request : posted) {
    EXPECT_EQ(request.method, "POST") << request.path;
    EXPECT_EQ(request.body, "u=name&p=secret") << request.path;
    EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded");
  }
  const std::vector<RecordedRequest> elsewhere = other.requests();
  ASSERT_EQ(elsewhere.size(), 2u);
  for (const RecordedRequest& request : elsewhere) {
    EXPECT_EQ(request.method, "GET") << request.path;
    EXPECT_EQ(request.body, "") << request.path;
    EXPECT_EQ(HeaderOf(request, "Content-Type"), std::nullopt) << request.path;
  }
}

TEST_F(VintraIdHttpTest, ARedirectLoopEndsAfterFifteenHops) {
  server_.on("GET", "/loop", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/loop", 302);
  });
  TVintraIdHTTP client;
  const HttpTransportError error = TransportErrorOf([&] { client.Get(server_.url("/loop")); });
  EXPECT_EQ(error.typeName(), "TransferError");
  // The first request and fifteen followed redirects make 16; the sixteenth answer is a redirect
  // again and ends in the error.
  EXPECT_EQ(server_.requestCount("/loop"), 16);
}

TEST_F(VintraIdHttpTest, OnlyHttpsIsSpokenForTheRequestAndEveryRedirect) {
  // Accepts connections but speaks no HTTP, and remembers whether anybody connected.
  LoopbackListener plain;
  server_.redirect("/to-http", plain.httpUrl("/page"));
  server_.redirect("/to-file", QStringLiteral("file:///etc/passwd"));
  const std::pair<const char*, QString> requests[] = {
      {"a plain http address", plain.httpUrl("/page")},
      {"a redirect to plain http", server_.url("/to-http")},
      {"a redirect to a local file", server_.url("/to-file")},
  };
  for (const auto& [what, url] : requests) {
    TVintraIdHTTP client;
    client.SetReadTimeout(3s);  // a client that did connect to the silent listener gives up
    const HttpTransportError error = TransportErrorOf([&] { client.Get(url); });
    EXPECT_EQ(error.typeName(), "TransferError") << what << ": " << error.what();
    // The type name alone would also fit other failed transfers, such as the redirect loop above;
    // the word in the message shows that the scheme was the cause.
    EXPECT_TRUE(error.message().contains(QLatin1String("Protocol")))
        << what << ": " << error.what();
    // The scheme has to be refused before a connection is opened, not after the first bytes.
    EXPECT_FALSE(plain.wasConnected()) << what;
  }
}

TEST_F(VintraIdHttpTest, ErrorStatusBodiesAreReturnedLikeSuccessBodies) {
  const std::pair<int, std::string> answers[] = {
      {404, "<html>missing</html>"}, {500, "<html>Internal error</html>"}, {503, ""}};
  // One client for all the answers, so each response code must replace the one before it. The last
  // answer has an empty body, which is returned as it is and is no error.
  TVintraIdHTTP client;
  for (const auto& [status, body] : answers) {
    server_.serve("/status", body, status);
    EXPECT_EQ(client.Get(server_.url("/status")).toStdString(), body) << status;
    EXPECT_EQ(client.ResponseCode(), status);
  }
}

TEST_F(VintraIdHttpTest, ServerThatNeverAnswersTimesOutAfterTheReadTimeout) {
  server_.serve("/slow", "too late");
  // Far beyond the 300 ms limit set below, so only the client's own timeout can end the request
  // early.
  server_.setResponseDelay(1000ms);
  TVintraIdHTTP client;
  client.SetReadTimeout(300ms);
  QElapsedTimer timer;
  timer.start();

  const HttpTransportError error = TransportErrorOf([&] { client.Get(server_.url("/slow")); });

  EXPECT_EQ(error.typeName(), "ReadTimeout") << error.what();
  EXPECT_GE(timer.elapsed(), 300);
  // Below the server's 1000 ms delay: a client that simply waited for the answer would take longer
  // than this.
  EXPECT_LT(timer.elapsed(), 900);
}

TEST_F(VintraIdHttpTest, ReadTimeoutLimitsTheSilenceNotTheWholeAnswer) {
  // Ten pieces 60 ms apart: longer than the limit in all, but never silent for nearly as long,
  // even on a loaded machine.
  server_.on("GET", "/trickle", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(60ms);
        sink.write("piece;", 6);
      }
      sink.done();
      return true;
    });
  });
  TVintraIdHTTP client;
  // Lies between the 60 ms gaps and the 600 ms or more of the whole answer. A limit on the total
  // would cut it off after about six pieces.
  client.SetReadTimeout(400ms);

  EXPECT_EQ(client.Get(server_.url("/trickle")), QByteArray("piece;").repeated(10));
}

TEST(VintraIdHttpConnectTest, RefusedConnectionIsAConnectError) {
  // Nothing listens at this address, so the connection is refused at once. That must be told apart
  // from a failed handshake and from a timeout.
  const QString closedAddress = ClosedLoopbackOrigin() + QStringLiteral("/page");
  TVintraIdHTTP client;
  const HttpTransportError error = TransportErrorOf([&] { client.Get(closedAddress); });
  EXPECT_EQ(error.typeName(), "ConnectError") << error.what();
  EXPECT_FALSE(error.message().isEmpty());
}

TEST(VintraIdHttpTlsTest, SelfSignedCertificateIsAcceptedOnlyWhenItIsThePinnedOne) {
  HttpsTestServer server;
  // Serves no page; it only lends a real certificate that is the wrong one for the first server.
  HttpsTestServer other;
  server.serve("/page", "trusted");
  struct Case {
    const char* what;
    QString pinned;  // empty: nothing pinned
    bool accepted;
  };
  // The accepted case has to come last: its request raises the count that the refused cases expect
  // to be 0.
  const Case cases[] = {
      {"nothing pinned", {}, false},
      {"another server's certificate pinned", other.certificateSha256(), false},
      {"its own certificate pinned", server.certificateSha256(), true},
  };
  for (const Case& c : cases) {
    if (!c.pinned.isEmpty()) TlsTrust::pin(server.origin(), c.pinned);
    // A new client for each case, so none can go on using a connection from an earlier one.
    TVintraIdHTTP client;
    if (c.accepted) {
      EXPECT_EQ(client.Get(server.url("/page")), "trusted") << c.what;
    } else {
      const HttpTransportError error = TransportErrorOf([&] { client.Get(server.url("/page")); });
      EXPECT_EQ(error.typeName(), "TlsError") << c.what << ": " << error.what();
      EXPECT_EQ(server.requestCount("/page"), 0) << c.what;
    }
    // Runs for every case, so a pin does not reach the next case or a later test.
    TlsTrust::unpin(server.origin());
  }
}

TEST_F(VintraIdHttpTest, PostSendsTheBodyWithItsContentType) {
  struct Case {
    QString contentType;
    std::string sent;
  };
  // The two text types without a charset get ISO-8859-1 added. A type that names its charset, and
  // one that is not text, are sent as given.
  const Case cases[] = {
      {"text/plain", "text/plain; charset=ISO-8859-1"},
      {"text/html", "text/html; charset=ISO-8859-1"},
      {"text/plain; charset=UTF-8", "text/plain; charset=UTF-8"},
      {"application/json", "application/json"},
  };
  // Holds letters outside ISO-8859-1. The bytes must arrive unchanged even where the type sent
  // names that charset, so the charset is a label and converts nothing.
  const QByteArray body = QStringLiteral("eyJjaGVja3N1bSI6 Tiếng Việt").toUtf8();
  server_.on("POST", "/api/setup", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("answer", "text/plain");
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TVintraIdHTTP client;
    EXPECT_EQ(client.Post(server_.url("/api/setup"), body, cases[i].contentType), "answer");
    const RecordedRequest request = server_.requests().at(i);
    EXPECT_EQ(request.body, body.toStdString());
    EXPECT_EQ(HeaderOf(request, "Content-Type"), cases[i].sent);
    // With an Expect header the client would ask the server's leave before sending the body.
    EXPECT_EQ(HeaderOf(request, "Expect"), std::nullopt);
  }
}

TEST_F(VintraIdHttpTest, PostFormEncodesFieldsInOrderAsUtf8) {
  server_.on("POST", "/alogin", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  TVintraIdHTTP client;
  // The values cover what the encoding must keep apart. A space becomes + and a real + becomes
  // %2B; &, = and % inside a value are escaped, so they cannot split or forge a field. The ễ
  // becomes its three UTF-8 bytes %E1%BB%85, and a field without a value still appears, as
  // "empty=".
  client.PostForm(server_.url("/alogin"), {{"u", "nguyễn văn"},
                                           {"p", "a&b=c%d"},
                                           {"u1", "https://id.example/server-game?track=x/y+z"},
                                           {"sendbtn", "+"},
                                           {"empty", ""}});

  const RecordedRequest request = server_.requests().at(0);
  EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.body,
            "u=nguy%E1%BB%85n+v%C4%83n&p=a%26b%3Dc%25d"
            "&u1=https%3A%2F%2Fid.example%2Fserver-game%3Ftrack%3Dx%2Fy%2Bz&sendbtn=%2B&empty=");
}

}  // namespace
}  // namespace vintra

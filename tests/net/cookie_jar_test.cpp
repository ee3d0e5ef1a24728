/*
 * Checks how TVintraIdHTTP keeps cookies: which ones it lists, in what order, and to which
 * addresses it sends them. Cookies get in through scripted Set-Cookie answers of a local https
 * server or through AddCookie. The client then requests another path, and the Cookie header the
 * server recorded there shows what was sent.
 */
#include <gtest/gtest.h>

#include "net/vintra_id_http.h"
#include "support/https_test_server.h"

namespace vintra {

// Found by the test framework next to the type, for readable failures.
void PrintTo(const HttpCookie& c, std::ostream* out) {
  *out << (c.domain + c.path + u' ' + c.name + u'=' + c.value).toStdString();
}

namespace {

constexpr char kHost[] = "127.0.0.1";

// Takes name and value first so that path and domain can be left out; HttpCookie itself is filled
// in the order domain, path, name, value.
HttpCookie Cookie(const QString& name, const QString& value, const QString& path = "/",
                  const QString& domain = kHost) {
  return {domain, path, name, value};
}

// The cookies the client sent on the last request to the path ("" when it sent none).
std::string SentCookies(const HttpsTestServer& server, const std::string& path) {
  const std::vector<RecordedRequest> requests = server.requests();
  // Searches from the newest request, so a path asked for twice gives its latest cookies.
  for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
    if (request->path != path) continue;
    const auto found = request->headers.find("Cookie");
    return found == request->headers.end() ? std::string() : found->second;
  }
  // Fails the test, so that the empty text returned next is not mistaken for a request sent
  // without cookies.
  ADD_FAILURE() << "no request to " << path;
  return {};
}

class CookieJarTest : public testing::Test {
 protected:
  CookieJarTest() { server_.serve("/echo", "ok"); }

  // Answers GET path with these Set-Cookie headers, then redirects to `next` when given.
  void setCookiesOn(const std::string& path, std::vector<std::string> cookies,
                    const std::string& next = {}) {
    const std::string target = next.empty() ? std::string() : server_.url(next).toStdString();
    // Captures copies, because the handler runs after this function has returned and its arguments
    // are gone.
    server_.on("GET", path, [cookies, target](const httplib::Request&, httplib::Response& r) {
      // Adds one header per cookie; set_header does not replace an earlier one of the same name.
      for (const std::string& cookie : cookies) r.set_header("Set-Cookie", cookie);
      if (!target.empty()) r.set_redirect(target);
      r.set_content("ok", "text/plain");
    });
  }

  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
};

TEST_F(CookieJarTest, ReceivedCookiesAreListedInOrderAndSentBack) {
  // "alpha" names no path, so it gets the default one for /first, which is "/", and is therefore
  // also sent to /echo.
  setCookiesOn("/first", {"zeta=1; Path=/", "alpha=2; HttpOnly"}, "/second");
  setCookiesOn("/second", {"mid=3; Secure; Path=/"});
  TVintraIdHTTP client;
  // Cookies put in for other hosts first, so the list holds several domains.
  client.AddCookie("zz=0", "http://zz.example/");
  client.AddCookie("aa=0", "http://aa.example/");

  client.Get(server_.url("/first"));
  client.Get(server_.url("/echo"));

  // The list follows arrival, sorted neither by name nor by domain: zz before aa, then the two
  // from the redirecting answer, then "mid" from its target.
  EXPECT_EQ(
      client.Cookies(),
      (QList<HttpCookie>{Cookie("zz", "0", "/", "zz.example"), Cookie("aa", "0", "/", "aa.example"),
                         Cookie("zeta", "1"), Cookie("alpha", "2"), Cookie("mid", "3")}));
  const std::string sent = SentCookies(server_, "/echo");
  // Only the presence of each pair is checked, not their order in the header.
  for (const char* pair : {"zeta=1", "alpha=2", "mid=3"}) {
    EXPECT_NE(sent.find(pair), std::string::npos) << sent;
  }
  EXPECT_EQ(sent.find("zz="), std::string::npos) << "cookies of other hosts stay home";
}

TEST_F(CookieJarTest, ReplacedCookieKeepsItsPlaceAndADeletedOneLeaves) {
  setCookiesOn("/set", {"zeta=1", "alpha=2", "mid=3"});
  setCookiesOn("/change", {"zeta=9", "alpha=gone; Max-Age=0", "new=4"});
  TVintraIdHTTP client;
  client.Get(server_.url("/set"));
  client.Get(server_.url("/change"));

  // zeta takes its new value in its old first place, alpha leaves through Max-Age=0, and the new
  // cookie goes to the end.
  EXPECT_EQ(client.Cookies(),
            (QList<HttpCookie>{Cookie("zeta", "9"), Cookie("mid", "3"), Cookie("new", "4")}));
}

TEST_F(CookieJarTest, ANewClientStartsWithoutTheCookiesOfAnEarlierOne) {
  setCookiesOn("/set", {"session=abc"});
  {
    TVintraIdHTTP first;
    first.Get(server_.url("/set"));
    // Makes sure there was a cookie to leak; otherwise the empty list of the second client would
    // prove nothing.
    ASSERT_EQ(first.Cookies().size(), 1);
  }
  TVintraIdHTTP second;
  EXPECT_TRUE(second.Cookies().isEmpty());
  second.Get(server_.url("/echo"));
  EXPECT_EQ(SentCookies(server_, "/echo"), "");
}

TEST_F(CookieJarTest, AddedCookieIsSentToTheHostAndPathItCameFrom) {
  server_.serve("/area/game", "ok");
  server_.serve("/elsewhere", "ok");
  TVintraIdHTTP client;
  // The text is split at the first '=', giving the name "session" and the value "abc=def". The
  // path comes from the address without its query and last segment: /area/login?x=1 gives /area,
  // which covers /area/game but not /elsewhere.
  client.AddCookie("session=abc=def", server_.url("/area/login?x=1"));

  EXPECT_EQ(client.Cookies(), QList<HttpCookie>{Cookie("session", "abc=def", "/area")});
  client.Get(server_.url("/area/game"));
  EXPECT_EQ(SentCookies(server_, "/area/game"), "session=abc=def");
  client.Get(server_.url("/elsewhere"));
  EXPECT_EQ(SentCookies(server_, "/elsewhere"), "");
}

TEST_F(CookieJarTest, CookiesAddedForAnHttpsAddressAreHeldSecureSoPrefixedOnesAreKept) {
  // As a browser holds what an https page set: "__Secure-" and "__Host-" cookies stay and are
  // sent. From a plain http address a browser would refuse them.
  const struct {
    QString from;
    std::string sent;
  } cases[] = {
      {server_.url("/"), "__Host-sso=h1; __Secure-sso=s1; plain=p"},
      {QStringLiteral("http://127.0.0.1:%1/").arg(server_.port()), "plain=p"},
  };
  for (const auto& added : cases) {
    SCOPED_TRACE(added.from.toStdString());
    TVintraIdHTTP client;
    for (const char* cookie : {"__Host-sso=h1", "__Secure-sso=s1", "plain=p"}) {
      client.AddCookie(cookie, added.from);
    }
    // Both cases ask the same https address, so the difference lies only in where the cookies were
    // said to come from. A plain cookie added for http still goes to https.
    client.Get(server_.url("/echo"));
    QStringList sent = QString::fromStdString(SentCookies(server_, "/echo")).split("; ");
    // Sorted because the order in the header is not what is tested; the expected texts above are
    // written in sorted order to match.
    sent.sort();
    EXPECT_EQ(sent.join("; ").toStdString(), added.sent);
  }
}

}  // namespace
}  // namespace vintra

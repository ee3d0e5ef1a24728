#include "service/http/http_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vintra::service {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// By name, and in arrival order among equal names.
Pairs PairsOf(const HttpParams& params) { return {params.begin(), params.end()}; }

TEST(HttpRequestTest, TargetSplitsIntoDecodedPathAndQuery) {
  struct Case {
    std::string target;
    std::string path;
    Pairs params;
  };
  const std::vector<Case> cases = {
      {"/play-game?_svid=s1&mode=keep", "/play-game", {{"_svid", "s1"}, {"mode", "keep"}}},
      {"/a%20b/c+d?x=1+2%2B3", "/a b/c+d", {{"x", "1 2+3"}}},
      {"/p?flag&&=v&x=", "/p", {{"", "v"}, {"flag", ""}, {"x", ""}}},
      {"/bad%2?v=%zz%4", "/bad%2", {{"v", "%zz%4"}}},
      {"/q?x=1&x=2", "/q", {{"x", "1"}, {"x", "2"}}},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    ParseTarget(c.target, request);
    EXPECT_EQ(request.path, c.path) << c.target;
    EXPECT_EQ(PairsOf(request.params), c.params) << c.target;
  }
}

TEST(HttpRequestTest, FormFieldsFollowTheQueryOnlyForAFormBody) {
  HttpRequest request;
  ParseTarget("/login?u=query", request);
  request.body = "u=form&p=a%26b";
  AddFormParams(request);
  EXPECT_EQ(PairsOf(request.params), (Pairs{{"u", "query"}}));

  request.headers.emplace("content-type", "application/x-www-form-urlencoded; charset=UTF-8");
  AddFormParams(request);
  EXPECT_EQ(PairsOf(request.params), (Pairs{{"p", "a&b"}, {"u", "query"}, {"u", "form"}}));
  EXPECT_EQ(request.param("u"), "query");
}

TEST(HttpRequestTest, CookieIsTheFirstPairOfItsExactName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"session=abc", "abc"},
      {"other=1;  session=abc ; session=later", "abc"},
      {"\tsession=a=b;", "a=b"},
      {"session=; session=later", ""},
      {"sessions=1; xsession=2; session", ""},
      {"", ""},
  };
  for (const auto& [header, value] : cases) {
    HttpRequest request;
    request.headers.emplace("COOKIE", header);
    EXPECT_EQ(request.cookie("session"), value) << header;
  }
  EXPECT_EQ(HttpRequest().cookie("session"), "");
}

}  // namespace
}  // namespace vintra::service

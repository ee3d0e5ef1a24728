#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "service/http/http_answer.h"
#include "service/http/http_request.h"

namespace vintra::service {

using HttpHandler = std::function<void(const HttpRequest&, HttpAnswer&)>;

// The routes of one server: a method and a pattern that must match the whole decoded path. The
// first route added that matches answers; a HEAD request takes the GET routes (its answer is sent
// without the body). Handlers may throw: the server turns that into an answer.
//   routes.get(R"(/resources/(.+))", [](const HttpRequest& request, HttpAnswer& answer) {...});
class RouteTable {
 public:
  void get(const std::string& pattern, HttpHandler handler);
  void post(const std::string& pattern, HttpHandler handler);

  // Runs the route that matches, with its groups in request.matches; false when none does.
  bool dispatch(HttpRequest& request, HttpAnswer& answer) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    HttpHandler handler;
  };

  std::vector<Route> routes_;
};

}  // namespace vintra::service

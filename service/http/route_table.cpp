/*
 * Keeps the routes in the order they were added, each pattern compiled once when it is added (a
 * malformed one throws std::regex_error there), and tries them in turn for each request.
 */
#include "service/http/route_table.h"

namespace vintra::service {

void RouteTable::get(const std::string& pattern, HttpHandler handler) {
  routes_.push_back({"GET", std::regex(pattern), std::move(handler)});
}

void RouteTable::post(const std::string& pattern, HttpHandler handler) {
  routes_.push_back({"POST", std::regex(pattern), std::move(handler)});
}

bool RouteTable::dispatch(HttpRequest& request, HttpAnswer& answer) const {
  const std::string& method = request.method == "HEAD" ? std::string("GET") : request.method;
  for (const Route& route : routes_) {
    std::smatch found;
    if (route.method != method || !std::regex_match(request.path, found, route.pattern)) continue;
    // Copied into strings before the handler runs, since found only points into request.path. For
    // "/resources/(.+)" and the path "/resources/a/b", matches[1] is "a/b".
    request.matches.assign(found.begin(), found.end());
    route.handler(request, answer);
    return true;
  }
  return false;
}

}  // namespace vintra::service

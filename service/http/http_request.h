#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vintra::service {

// Header names compare without regard to case, as HTTP says.
struct CaseInsensitiveLess {
  bool operator()(std::string_view left, std::string_view right) const;
};

using HttpHeaders = std::multimap<std::string, std::string, CaseInsensitiveLess>;
using HttpParams = std::multimap<std::string, std::string>;

// One request as a handler sees it: its head taken apart, its whole body, and the groups its
// route's pattern matched in the path (matches[0] is the whole path).
struct HttpRequest {
  std::string method;
  std::string path;   // percent-decoded, without the query
  HttpParams params;  // from the query and a form body, decoded ("+" is a space)
  std::vector<std::string> matches;
  HttpHeaders headers;
  std::string body;
  std::string remoteAddress;

  bool hasParam(const std::string& name) const { return params.contains(name); }
  // The first value of the parameter or header; empty when there is none.
  std::string param(const std::string& name) const;
  bool hasHeader(const std::string& name) const { return headers.contains(name); }
  std::string header(const std::string& name) const;
  // The value of the named cookie in the Cookie header ("name=value" pairs separated by ";",
  // spaces around a pair dropped); empty when it is not there.
  std::string cookie(std::string_view name) const;
};

// Splits a request target into its path and query parameters, %XX escapes decoded (and, in the
// query, "+" as a space); a malformed escape stays as it is.
void ParseTarget(std::string_view target, HttpRequest& request);

// Adds the fields of a form body (Content-Type application/x-www-form-urlencoded) to the
// parameters, after the query's, decoded the same way.
void AddFormParams(HttpRequest& request);

}  // namespace vintra::service

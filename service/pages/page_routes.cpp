/*
 * Answers requests for the launcher's pages from the bytes built into the program: the route
 * captures the rest of the path, looks it up as a page name and sends the page with a type chosen
 * by its extension.
 */
#include "service/pages/page_routes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vintra::service {

namespace {

constexpr char kPagePrefix[] = "/clientui/hybrid/";

constexpr auto kContentTypes = std::to_array<std::pair<std::string_view, const char*>>({
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
});

}  // namespace

std::optional<EmbeddedPage> FindPage(std::string_view name) {
  const auto pages = EmbeddedPages();
  const auto found = std::find_if(pages.begin(), pages.end(),
                                  [name](const EmbeddedPage& page) { return page.name == name; });
  if (found == pages.end()) return std::nullopt;
  return *found;
}

const char* PageContentType(std::string_view name) {
  for (const auto& [extension, type] : kContentTypes) {
    // The comparison is case-sensitive: "a.css" is sent as text/css, while "a.CSS" falls through
    // to the binary type below.
    if (name.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

void AddPageRoutes(RouteTable& routes) {
  routes.get(std::string(kPagePrefix) + "(.*)",
             [](const HttpRequest& request, HttpAnswer& response) {
               const std::optional<EmbeddedPage> page = FindPage(request.matches[1]);
               if (!page) {
                 response.status = 404;
                 response.setContent("Not found", "text/plain; charset=utf-8");
                 return;
               }
               // With no-cache a browser may keep its copy but must ask again before using it, so
               // a changed page is not hidden by an old copy.
               response.setHeader("Cache-Control", "no-cache");
               response.setContent(std::string(page->content), PageContentType(page->name));
             });
}

}  // namespace vintra::service

#pragma once

#include <optional>
#include <string_view>

#include "service/http/route_table.h"
#include "service/pages/embedded_pages.h"

namespace vintra::service {

// The page file of that exact name, if the program carries one. Only names of the page folder
// match, so no request can reach any other file.
std::optional<EmbeddedPage> FindPage(std::string_view name);

// The content type a page file is served with, from its extension.
const char* PageContentType(std::string_view name);

// GET "/clientui/hybrid/<file>" (any query string): the page file, or 404.
void AddPageRoutes(RouteTable& routes);

}  // namespace vintra::service

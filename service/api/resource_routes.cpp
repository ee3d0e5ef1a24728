#include "service/api/resource_routes.h"

#include <QFileInfo>

#include "base/error.h"

namespace vintra::service {

void AddResourceRoutes(RouteTable& routes, ServiceContext& context) {
  routes.get(R"(/resources/(.+))", [&context](const HttpRequest& request, HttpAnswer& response) {
    const ServedResource* resource =
        context.resources.find(QString::fromStdString(request.matches[1]));
    if (resource == nullptr) {
      response.status = 404;
      return;
    }
    // Sent from the disk a piece at a time, so that large files cost no memory.
    if (!QFileInfo(resource->path).isReadable()) {
      throw FileError(QStringLiteral("A resource file cannot be read: %1").arg(resource->name));
    }
    response.setFile(resource->path, "application/octet-stream");
  });
}

}  // namespace vintra::service

#include "service/api/resource_routes.h"

#include <QFile>

#include "base/error.h"

namespace vintra::service {

void AddResourceRoutes(httplib::Server& server, ServiceContext& context) {
  server.Get(R"(/resources/(.+))", [&context](const httplib::Request& request,
                                              httplib::Response& response) {
    const ServedResource* resource =
        context.resources.find(QString::fromStdString(request.matches[1].str()));
    if (resource == nullptr) {
      response.status = 404;
      return;
    }
    QFile file(resource->path);
    if (!file.open(QIODevice::ReadOnly)) {
      throw FileError(QStringLiteral("A resource file cannot be read: %1").arg(resource->name));
    }
    const QByteArray bytes = file.readAll();
    response.set_content(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                         "application/octet-stream");
  });
}

}  // namespace vintra::service

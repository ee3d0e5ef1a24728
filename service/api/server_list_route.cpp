#include "service/api/server_list_route.h"

#include "service/api/json_answer.h"

namespace vintra::service {

void AddServerListRoute(httplib::Server& server, ServiceContext& context) {
  server.Get("/api/servers", [&context](const httplib::Request&, httplib::Response& response) {
    Json list = Json::array();
    for (const GameServer& entry : context.store.servers()) {
      list.push_back(Json{{"id", entry.id.toStdString()}, {"name", entry.name.toStdString()}});
    }
    AnswerJson(response, list);
  });
}

}  // namespace vintra::service

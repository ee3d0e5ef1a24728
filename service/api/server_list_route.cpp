/*
 * Lists the id and name of each server in the store, without its maintenance state.
 */
#include "service/api/server_list_route.h"

#include "service/api/json_answer.h"

namespace vintra::service {

void AddServerListRoute(RouteTable& routes, ServiceContext& context) {
  routes.get("/api/servers", [&context](const HttpRequest&, HttpAnswer& response) {
    // Starting from an array makes an empty store answer [] rather than null.
    Json list = Json::array();
    for (const GameServer& entry : context.store.servers()) {
      list.push_back(Json{{"id", entry.id.toStdString()}, {"name", entry.name.toStdString()}});
    }
    AnswerJson(response, list);
  });
}

}  // namespace vintra::service

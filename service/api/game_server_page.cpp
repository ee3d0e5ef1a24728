#include "service/api/game_server_page.h"

namespace vintra::service {

namespace {

constexpr char kPageStart[] = R"html(<!DOCTYPE html>
<html lang="vi">
<head>
<meta charset="utf-8">
<title>Chọn máy chủ</title>
</head>
<body>
<h1>Chọn máy chủ</h1>
)html";

constexpr char kPageEnd[] = R"html(<script>
function buildAction() {
  document.querySelectorAll('button[data-server-id]').forEach(function (button) {
    button.onclick = function () { serverApp.join(button.dataset.serverId); };
  });
}
</script>
</body>
</html>
)html";

std::string EscapeHtml(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")).toStdString();
}

}  // namespace

std::string GameServerPage(const std::vector<GameServer>& servers) {
  std::string page = kPageStart;
  if (servers.empty()) page += "<p>Chưa có máy chủ nào.</p>\n";
  page += "<ul>\n";
  for (const GameServer& server : servers) {
    page += "<li><button type=\"button\" data-server-id=\"" + EscapeHtml(server.id) + "\">" +
            EscapeHtml(server.name) + (server.maintenance ? " (đang bảo trì)" : "") +
            "</button></li>\n";
  }
  page += "</ul>\n";
  page += kPageEnd;
  return page;
}

void AddGameServerRoute(httplib::Server& server, ServiceContext& context) {
  server.Get("/api/game-server", [&context](const httplib::Request&, httplib::Response& response) {
    response.set_content(GameServerPage(context.store.servers()), "text/html; charset=utf-8");
  });
}

}  // namespace vintra::service

/*
 * Assembles the server selector page from a fixed head, one list item per server and a fixed tail
 * that holds the click script. The route asks the store for the servers on each GET instead of
 * keeping a finished page.
 */
#include "service/api/game_server_page.h"

namespace vintra::service {

namespace {

constexpr char kPageStart[] = R"html(<!DOCTYPE html>
<html lang="vi">
<head>
<meta charset="utf-8">
<title>Chọn máy chủ</title>
<link rel="stylesheet" href="/clientui/hybrid/vintra.css">
<style>
  .servers { list-style: none; margin: 0; padding: 2px; display: grid;
             grid-template-columns: repeat(3, 1fr); gap: 12px; overflow-y: auto; align-content: start; }
  .servers button { width: 100%; min-height: 64px; text-align: left; padding: 12px 16px;
                    display: flex; flex-direction: column; gap: 2px; }
  .servers button { font-weight: 600; }
  .servers button span { color: var(--muted); font-size: 12.5px; font-weight: 400; }
  .servers button.maintenance span { color: var(--warn); }
</style>
</head>
<body>
<header class="topbar">
  <div class="brand">V</div>
  <div>
    <h1>Chọn máy chủ</h1>
    <p class="subtitle">Chọn máy chủ để vào game</p>
  </div>
</header>
<main>
<section class="card fill">
<h2>Danh sách máy chủ</h2>
)html";

// The script reads the attribute data-server-id back as dataset.serverId, so the name written by
// GameServerPage() and both uses here must change together.
constexpr char kPageEnd[] = R"html(</section>
</main>
<script>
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
  // The apostrophe is replaced after toHtmlEscaped(); the other way round, the & of &#39; would
  // itself be escaped and show up as text.
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")).toStdString();
}

}  // namespace

std::string GameServerPage(const std::vector<GameServer>& servers) {
  std::string page = kPageStart;
  if (servers.empty()) page += "<p class=\"empty\">Chưa có máy chủ nào.</p>\n";
  page += "<ul class=\"servers\">\n";
  for (const GameServer& server : servers) {
    // The leading std::string makes each + a string concatenation, as two literals cannot be
    // added. A server under maintenance keeps a working button; only its class and label differ.
    page += std::string("<li><button type=\"button\"") +
            (server.maintenance ? " class=\"maintenance\"" : "") + " data-server-id=\"" +
            EscapeHtml(server.id) + "\">" + EscapeHtml(server.name) + "<span>" +
            (server.maintenance ? "Đang bảo trì" : "Sẵn sàng") + "</span></button></li>\n";
  }
  page += "</ul>\n";
  page += kPageEnd;
  return page;
}

void AddGameServerRoute(RouteTable& routes, ServiceContext& context) {
  // The handler holds a reference, so the context must outlive the routes.
  routes.get("/api/game-server", [&context](const HttpRequest&, HttpAnswer& response) {
    response.setContent(GameServerPage(context.store.servers()), "text/html; charset=utf-8");
  });
}

}  // namespace vintra::service

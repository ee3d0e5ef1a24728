#include "gui/flash_player/flash_player_page.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QWebEngineProfile>

#include "gui/flash_player/flash_player_scheme.h"
#include "page_waits.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

// The player's page stays on the players' own page: another address is never loaded, and calls
// are taken only while the page shows its own document.
TEST(FlashPlayerPageTest, OnlyThePlayersOwnPageLoadsAndRaisesFlashCalls) {
  QWebEngineProfile profile;
  FlashPlayerScheme scheme(QStringLiteral(VINTRA_FLASH_PLAYER_DIR), &profile);
  profile.installUrlSchemeHandler("vintra-player", &scheme);
  HttpsTestServer server(HttpsTestServer::Transport::PlainHttp);
  ServeHtml(server, "/", "<!doctype html><title>elsewhere</title>");
  FlashPlayerPage page(&profile, nullptr);
  QStringList calls;
  QObject::connect(&page, &FlashPlayerPage::flashCall, [&](const QString& request) { calls.append(request); });

  EXPECT_FALSE(LoadAndWait(page, QUrl(server.url("/"))));
  EXPECT_EQ(server.requestCount("/"), 0);
  page.TakeCall(QStringLiteral("printLog"), QJsonArray{QStringLiteral("x")});
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(LoggedEntries().filter(QStringLiteral("Flash player navigation refused: ")).size() >= 1);

  ASSERT_TRUE(LoadAndWait(page, FlashPlayerScheme::PageUrl()));
  page.TakeCall(QStringLiteral("printLog"), QJsonArray{QStringLiteral("x")});
  EXPECT_EQ(calls,
            QStringList{
            QStringLiteral(R"(<invoke name="printLog" returntype="xml"><arguments><string>x</string></arguments></invoke>)")});

  // A script of the page cannot take it elsewhere.
  RunScriptAndWait(page, QStringLiteral("location.href = '%1'; 1").arg(server.url("/")));
  LoadAndWait(page, FlashPlayerScheme::PageUrl());
  EXPECT_EQ(server.requestCount("/"), 0);
}

}  // namespace
}  // namespace vintra

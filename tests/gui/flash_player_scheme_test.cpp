/*
 * Checks which requests the player's address scheme answers and which it refuses, by having real
 * pages read addresses with XMLHttpRequest. The fixture installs the scheme on a profile of its
 * own, each test loads a page in that profile, and ReadFromPage turns a read into a byte count or
 * the word failed. A movie can be read from its Publish until its Withdraw, and by the player's
 * page alone. The last test needs no profile, because the error comes from the constructor.
 */
#include "gui/flash_player/flash_player_scheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "base/error.h"
#include "page_waits.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Reads the address from the page with XMLHttpRequest and gives its length, or "failed".
QString ReadFromPage(QWebEnginePage& page, const QUrl& url) {
  // The script returns before the request ends, so the answer is left in window.readResult to be
  // polled. Clearing it first keeps a second read on the same page from giving the first one's
  // answer.
  RunScriptAndWait(page, QStringLiteral(R"(window.readResult = undefined; {
    const request = new XMLHttpRequest();
    request.open("GET", "%1");
    request.responseType = "arraybuffer";
    request.onload = () => { window.readResult = request.status === 200 ? String(request.response.byteLength) : "failed"; };
    request.onerror = () => { window.readResult = "failed"; };
    request.send(); } true)").arg(url.toString()));
  QString result;
  ProcessEventsUntil([&] {
    // Empty text means that no answer has come yet. Both outcomes are non-empty, even for a file
    // of no bytes, which gives "0".
    result = RunScriptAndWait(page, QStringLiteral("window.readResult || ''")).toString();
    return !result.isEmpty();
  });
  return result;
}

class FlashPlayerSchemeTest : public testing::Test {
 protected:
  FlashPlayerSchemeTest() : scheme_(QStringLiteral(VINTRA_FLASH_PLAYER_DIR), &profile_) {
    profile_.installUrlSchemeHandler("vintra-player", &scheme_);
  }

  // Declared before scheme_, whose constructor takes its address, and so destroyed after it.
  QWebEngineProfile profile_;
  FlashPlayerScheme scheme_;
};

TEST_F(FlashPlayerSchemeTest, OnlyThePlayersPageReadsAPublishedMovie) {
  const QByteArray movie(100000, 'm');
  const QUrl movieUrl = scheme_.Publish(movie);

  QWebEnginePage playerPage(&profile_);
  ASSERT_TRUE(LoadAndWait(playerPage, FlashPlayerScheme::PageUrl()));
  EXPECT_EQ(ReadFromPage(playerPage, movieUrl), QStringLiteral("100000"));

  HttpsTestServer server(HttpsTestServer::Transport::PlainHttp);
  ServeHtml(server, "/", "<!doctype html><title>elsewhere</title>");
  QWebEnginePage otherPage(&profile_);
  ASSERT_TRUE(LoadAndWait(otherPage, QUrl(server.url("/"))));
  // This page shares the profile and so reaches the same handler; what differs is the origin it
  // reads from.
  EXPECT_EQ(ReadFromPage(otherPage, movieUrl), QStringLiteral("failed"));
  EXPECT_TRUE(LoggedEntries().contains(QStringLiteral("Movie refused to ") + server.origin()));

  scheme_.Withdraw(movieUrl);
  EXPECT_EQ(ReadFromPage(playerPage, movieUrl), QStringLiteral("failed"));
}

TEST_F(FlashPlayerSchemeTest, ServesTheCodeFolderFilesAndNothingBesideThem) {
  QWebEnginePage page(&profile_);
  ASSERT_TRUE(LoadAndWait(page, FlashPlayerScheme::PageUrl()));
  const QString code = QStringLiteral("vintra-player://player/code/");
  EXPECT_EQ(ReadFromPage(page, QUrl(code + QStringLiteral("ruffle.js"))),
            QString::number(QFileInfo(QDir(VINTRA_FLASH_PLAYER_DIR).filePath("ruffle.js")).size()));
  // One address steps out of the folder, one does so percent-encoded, and one names a file that is
  // not served.
  for (const QString& outside : {code + QStringLiteral("../ruffle.js"),
                                 code + QStringLiteral("%2e%2e%2fCMakeCache.txt"),
                                 code + QStringLiteral("ruffle.js.map")}) {
    EXPECT_EQ(ReadFromPage(page, QUrl(outside)), QStringLiteral("failed")) << outside.toStdString();
  }
}

TEST(FlashPlayerCodeTest, AFolderWithoutThePlayerScriptIsAFileErrorNamingIt) {
  QTemporaryDir empty;
  const QString missing = QDir(empty.path()).filePath(QStringLiteral("absent"));
  for (const QString& folder : {missing, empty.path()}) {
    try {
      FlashPlayerScheme scheme(folder);
      ADD_FAILURE() << "no error for " << folder.toStdString();
    } catch (const FileError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                     .arg(QDir(folder).filePath(QStringLiteral("ruffle.js"))));
    }
  }
}

}  // namespace
}  // namespace vintra

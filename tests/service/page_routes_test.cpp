#include "service/pages/page_routes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTemporaryDir>
#include <QUrl>
#include <sstream>

#include "codec/json_lookup.h"
#include "service/admin/admin_command.h"
#include "service/running_service.h"

namespace vintra::service::test {
namespace {

// Requests go out exactly as written: no client-side encoding or clean-up of the path.
class PageRoutesTest : public testing::Test {
 protected:
  httplib::Result get(const std::string& path) {
    const QUrl origin(service_.origin());
    httplib::SSLClient client(origin.host().toStdString(), origin.port());
    client.enable_server_certificate_verification(false);
    client.set_url_encode(false);
    return client.Get(path);
  }

  QTemporaryDir data_;
  RunningService service_{data_.path()};
};

TEST_F(PageRoutesTest, EveryPageFileIsServedWholeWithItsContentTypeWhateverTheQuery) {
  ASSERT_FALSE(EmbeddedPages().empty());
  for (const EmbeddedPage& page : EmbeddedPages()) {
    const std::string path = "/clientui/hybrid/" + std::string(page.name);
    for (const std::string& query :
         {std::string(), std::string("?t=45123456789&err=2005&save=-1")}) {
      const httplib::Result answer = get(path + query);
      ASSERT_TRUE(answer) << path << query;
      EXPECT_EQ(answer->status, 200) << path << query;
      EXPECT_EQ(answer->body, page.content) << path;
      EXPECT_EQ(answer->get_header_value("Content-Type"), PageContentType(page.name)) << path;
    }
  }
}

TEST(PageFilesTest, TheLauncherPagesAndTheirContentTypesArePresent) {
  const struct {
    const char* name;
    const char* type;
  } kExpected[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"cloud.html", "text/html; charset=utf-8"},
      {"logingunny.html", "text/html; charset=utf-8"},
      {"loginclone.html", "text/html; charset=utf-8"},
      {"wbconfiglist.html", "text/html; charset=utf-8"},
      {"wbconfigedit.html", "text/html; charset=utf-8"},
      {"vintra.css", "text/css; charset=utf-8"},
      {"vintra.js", "text/javascript; charset=utf-8"},
  };
  for (const auto& expected : kExpected) {
    const std::optional<EmbeddedPage> page = FindPage(expected.name);
    ASSERT_TRUE(page) << expected.name;
    EXPECT_FALSE(page->content.empty()) << expected.name;
    EXPECT_STREQ(PageContentType(page->name), expected.type) << expected.name;
  }
}

TEST_F(PageRoutesTest, NothingOutsideThePageFilesIsServed) {
  // The service's own database sits in the data folder, next to where a traversal would land.
  const char* kRefused[] = {
      "/clientui/hybrid/",
      "/clientui/hybrid",
      "/clientui/hybrid/missing.html",
      "/clientui/hybrid/INDEX.HTML",
      "/clientui/hybrid/index.html/",
      "/clientui/hybrid/./index.html",
      "/clientui/hybrid//index.html",
      "/clientui/hybrid/sub/index.html",
      "/clientui/hybrid/../../service.db",
      "/clientui/hybrid/..%2F..%2Fservice.db",
      "/clientui/hybrid/%2e%2e/%2e%2e/etc/passwd",
      "/clientui/hybrid/%2Fetc%2Fpasswd",
      "/clientui/hybrid/..\\..\\service.db",
      "/clientui/hybrid/index.html%00.css",
      "/clientui/index.html",
      "/index.html",
  };
  for (const char* path : kRefused) {
    const httplib::Result answer = get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
    EXPECT_EQ(answer->body.find("<html"), std::string::npos) << path;
  }
}

class ServerListRouteTest : public testing::Test {
 protected:
  void admin(const QStringList& arguments) {
    std::ostringstream out;
    ASSERT_EQ(RunAdminCommand(QStringList{"--data", data_.path()} + arguments, out), 0);
  }
  Json servers() {
    const Answer answer = Get(RunningService(data_.path()).url("/api/servers"));
    EXPECT_EQ(answer.status, 200);
    return ParseJson(answer.body.toStdString());
  }

  QTemporaryDir data_;
};

TEST_F(ServerListRouteTest, ListsTheStoredServersInOrderWithIdAndNameOnly) {
  EXPECT_EQ(servers(), Json::array());

  admin({"add-server", "s2", "Máy chủ Hỏa Long"});
  admin({"add-server", "s1", "Băng \"Tuyết\" <1>"});
  admin({"add-server", "s2", "Hỏa Long mới"});
  EXPECT_EQ(servers(), ParseJson(R"([{"id":"s2","name":"Hỏa Long mới"},)"
                                 R"({"id":"s1","name":"Băng \"Tuyết\" <1>"}])"));
}

}  // namespace
}  // namespace vintra::service::test

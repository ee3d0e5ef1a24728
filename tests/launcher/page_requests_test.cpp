#include "launcher/page_requests.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "base/process_settings.h"

namespace vintra {
namespace {

// Distinct UI and API addresses, so each page shows which base it uses.
class PageRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    ProcessValues values = previous_;
    values.UiBaseUrl = "https://ui.example:8443";
    values.ApiBaseUrl = "https://api.example:9443";
    SetProcessValues(values);
  }
  void TearDown() override { SetProcessValues(previous_); }

  ProcessValues previous_ = CurrentProcessValues();
};

TEST_F(PageRequestsTest, EachPageHasItsStateAddressAndCaption) {
  using Caption = PageRequest::Caption;
  const struct {
    PageRequest request;
    TMainState state;
    QString url;
    Caption timing;
    QString caption;
  } cases[] = {
      {DashboardPage(42), TMainState::Main,
       "https://ui.example:8443/clientui/hybrid/index.html?t=42", Caption::AfterLoadRequest,
       "Vintra"},
      {CloudPage(42), TMainState::Main, "https://ui.example:8443/clientui/hybrid/cloud.html?t=42",
       Caption::AfterLoadRequest, "Vintra"},
      {LoginPage(42, "2005", "bob", "-1"), TMainState::LoginZing,
       "https://ui.example:8443/clientui/hybrid/logingunny.html?t=42&err=2005&username=bob&save=-1",
       Caption::AfterLoadRequest, "Vintra"},
      {LoginClonePage(42), TMainState::LoginClone,
       "https://ui.example:8443/clientui/hybrid/loginclone.html?t=42", Caption::Unchanged, ""},
      {ServerSelectorPage(42, "abcdefghij"), TMainState::ServerSelect,
       "https://api.example:9443/api/game-server?t=42", Caption::BeforeLoadRequest,
       "Vintra: ab***ghij"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    EXPECT_EQ(c.request.state, c.state);
    EXPECT_EQ(c.request.url, c.url);
    EXPECT_EQ(c.request.captionTiming, c.timing);
    EXPECT_EQ(c.request.caption, c.caption);
  }
}

TEST_F(PageRequestsTest, TheTimeValueIsWrittenWhole) {
  EXPECT_EQ(DashboardPage(3'875'500'123'456).url,
            "https://ui.example:8443/clientui/hybrid/index.html?t=3875500123456");
}

// A name with query characters must arrive at the page as the one value it is, not split into
// other query keys or cut at a '#'.
TEST_F(PageRequestsTest, LoginValuesArriveUnchangedWhateverTheyHold) {
  const QString hostileNames[] = {"a&b", "x&save=false", "name#frag",   "a b+c",
                                  "50%", "trần văn",     "\"'><script>"};
  for (const QString& name : hostileNames) {
    const QUrl url(LoginPage(1, "0", name, "true").url);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("username", QUrl::FullyDecoded), name) << name.toStdString();
    EXPECT_EQ(query.allQueryItemValues("save", QUrl::FullyDecoded), QStringList{"true"});
    EXPECT_EQ(query.queryItemValue("err", QUrl::FullyDecoded), "0");
    EXPECT_TRUE(url.fragment().isEmpty());
  }
}

}  // namespace
}  // namespace vintra

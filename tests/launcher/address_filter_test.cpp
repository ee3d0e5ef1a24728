#include "launcher/address_filter.h"

#include <gtest/gtest.h>

#include "base/process_settings.h"

namespace vintra {
namespace {

const AddressFilter kFilter({"https://vintra.example:8443", "https://api.vintra.example"});

struct AddressCase {
  const char* url;
  bool navigation;
  bool popup;
  bool scriptCalls;
};

class AddressFilterTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressFilterTest, GetNavigationPopupAndScriptCallVerdicts) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(kFilter.allowsNavigation(c.url, false), c.navigation);
  EXPECT_EQ(kFilter.allowsPopup(c.url), c.popup);
  EXPECT_EQ(kFilter.allowsScriptCalls(c.url), c.scriptCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressFilterTest,
    testing::Values(
        // The service's own origins, exactly.
        AddressCase{"https://vintra.example:8443/clientui/hybrid/index.html?t=1", true, true, true},
        AddressCase{"https://api.vintra.example/api/game-server?t=1", true, true, true},
        AddressCase{"https://api.vintra.example:443/x", true, true, true},
        AddressCase{"HTTPS://VINTRA.EXAMPLE:8443/x", true, true,
                    true},  // same origin, other spelling
        // Look-alikes: another host, port or scheme is another origin.
        AddressCase{"https://vintra.example.attacker.example:8443/x", false, false, false},
        AddressCase{"https://vintra.attacker.example/", false, false, false},
        AddressCase{"https://vintra-mirror.example:8443/", false, false, false},
        AddressCase{"https://vintra.example:8444/x", false, false, false},
        AddressCase{"http://vintra.example:8443/x", false, false, false},
        AddressCase{"https://vintra.example:8443@attacker.example/", false, false, false},
        AddressCase{"https://api.vintra.example:8443/x", false, false, false},
        // Loopback: any address on 127.0.0.1 over http navigates; a pop-up needs the slash
        // straight after the host. Neither is the service, so neither is trusted.
        AddressCase{"http://127.0.0.1:8080/x", true, false, false},
        AddressCase{"http://127.0.0.1/x", true, true, false},
        AddressCase{"http://127.0.0.1", true, false, false},
        AddressCase{"http://127.0.0.1.attacker.example/", false, false, false},
        AddressCase{"http://127.0.0.1@attacker.example/", false, false, false},
        AddressCase{"https://127.0.0.1/", false, false, false},
        // Everything else.
        AddressCase{"https://www.facebook.com/groups/x", false, false, false},
        AddressCase{"about:blank", false, false, false},
        AddressCase{"javascript:alert(1)", false, false, false},
        AddressCase{"", false, false, false}));

// A service on plain http at a loopback address is trusted at its own origin only.
TEST(AddressFilterLoopbackServiceTest, OnlyTheServicesOwnLoopbackPortIsTrusted) {
  const AddressFilter filter({"http://127.0.0.1:8080"});
  EXPECT_TRUE(filter.allowsScriptCalls("http://127.0.0.1:8080/clientui/hybrid/index.html"));
  EXPECT_FALSE(filter.allowsScriptCalls("http://127.0.0.1:8081/clientui/hybrid/index.html"));
  EXPECT_FALSE(filter.allowsScriptCalls("http://127.0.0.1/clientui/hybrid/index.html"));
  EXPECT_TRUE(filter.allowsNavigation("http://127.0.0.1:8081/x", false));
}

TEST(AddressFilterFormPostTest, FormPostsAlwaysGoThrough) {
  EXPECT_TRUE(kFilter.allowsNavigation("https://outside.example/login", true));
  EXPECT_FALSE(kFilter.allowsNavigation("https://outside.example/login", false));
}

TEST(AddressFilterServiceTest, FollowsTheProcessWideAddresses) {
  const ProcessValues previous = CurrentProcessValues();
  ProcessValues values = previous;
  values.UiBaseUrl = "https://ui.example:1111";
  values.ApiBaseUrl = "https://api.example:2222/base";
  SetProcessValues(values);
  const AddressFilter filter = AddressFilter::ForService();
  SetProcessValues(previous);

  EXPECT_TRUE(filter.allowsNavigation("https://ui.example:1111/p", false));
  EXPECT_TRUE(filter.allowsPopup("https://api.example:2222/other"));
  EXPECT_FALSE(filter.allowsNavigation("https://ui.example:2222/p", false));
}

struct HandoverCase {
  const char* url;
  bool byUserAction;
  bool handedOver;
};

class DefaultBrowserHandoverTest : public testing::TestWithParam<HandoverCase> {};

TEST_P(DefaultBrowserHandoverTest, OnlyWebAddressesTheUserAskedFor) {
  const HandoverCase& c = GetParam();
  EXPECT_EQ(MayHandToDefaultBrowser(c.url, c.byUserAction), c.handedOver);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DefaultBrowserHandoverTest,
    testing::Values(HandoverCase{"https://www.facebook.com/groups/x", true, true},
                    HandoverCase{"http://outside.example/a?q=%22x%22", true, true},
                    HandoverCase{"HTTPS://OUTSIDE.EXAMPLE/", true, true},
                    // Nothing the page does on its own.
                    HandoverCase{"https://www.facebook.com/groups/x", false, false},
                    // Only the web's schemes, with a host.
                    HandoverCase{"mailto:someone@example.com", true, false},
                    HandoverCase{"file:///etc/passwd", true, false},
                    HandoverCase{"ftp://files.example/a", true, false},
                    HandoverCase{"vintra-movie://movie/main.swf", true, false},
                    HandoverCase{"javascript:alert(1)", true, false},
                    HandoverCase{"data:text/html,<b>x</b>", true, false},
                    HandoverCase{"https:///no-host", true, false}, HandoverCase{"", true, false}));

TEST(ExternalAddressTest, QuotesAreSentAsPercent22) {
  EXPECT_EQ(ExternalAddress(R"(https://a.example/?q="x"&r=""")"),
            "https://a.example/?q=%22x%22&r=%22%22%22");
  EXPECT_EQ(ExternalAddress("https://a.example/plain"), "https://a.example/plain");
}

}  // namespace
}  // namespace vintra

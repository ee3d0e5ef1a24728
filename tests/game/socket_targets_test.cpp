/*
 * Checks how port settings and a movie's configuration turn into the hosts and ports a movie may
 * reach, and how the home host is read from its flash variables.
 */
#include "game/socket_targets.h"

#include <gtest/gtest.h>

#include "game/movie_home.h"

namespace vintra {
namespace {

TEST(SocketTargetsTest, PortSettingsReadAsRangesLeavingOutWhatIsNoPort) {
  EXPECT_EQ(ParsePortRanges(QStringLiteral("843, 1024-65535")),
            (QList<PortRange>{{843, 843}, {1024, 65535}}));
  // Just 5 survives: 0 and 70000 lie outside the port range, 9-8 runs backwards, and the rest are
  // not a number or a single range.
  EXPECT_EQ(ParsePortRanges(QStringLiteral("0,70000,9-8,a,1-2-3,,5")), (QList<PortRange>{{5, 5}}));
  EXPECT_TRUE(ParsePortRanges(QString()).isEmpty());
}

TEST(SocketTargetsTest, TheConfigurationNamesEveryElementWithAHostAndAPort) {
  const QByteArray config = R"(<config>
      <server id="1" name="Gà Con"/>
      <socket host="S1.Game.vn" port="9200"/>
      <gateway><node ip="10.0.0.7" port="9300,9301"/></gateway>
      <policy address="s1.game.vn" port="843"/>
      <site>https://s1.game.vn/</site>
      <broken host="s1.game.vn" port="x"/>
    </config>)";
  // Targets come in document order with the host in lower case, and the list "9300,9301" gives one
  // target per port.
  EXPECT_EQ(SocketTargetsNamedIn(config),
            (QList<SocketTarget>{{"s1.game.vn", 9200}, {"10.0.0.7", 9300}, {"10.0.0.7", 9301},
                                 {"s1.game.vn", 843}}));
  EXPECT_TRUE(SocketTargetsNamedIn("not xml <").isEmpty());
}

TEST(SocketTargetsTest, TheHomeHostIsReachableOnTheSettingsPortsAndOthersWhereNamed) {
  const SocketTargets targets{QStringLiteral("s1.game.vn"), {{1024, 65535}}, {{"10.0.0.7", 9300}}};
  EXPECT_TRUE(targets.contains({"S1.GAME.VN", 9200}));
  // The home host gets the settings' ranges, and 843 lies below 1024; a named host gets just its
  // named port.
  EXPECT_FALSE(targets.contains({"s1.game.vn", 843}));
  EXPECT_TRUE(targets.contains({"10.0.0.7", 9300}));
  EXPECT_FALSE(targets.contains({"10.0.0.7", 9301}));
  EXPECT_FALSE(targets.contains({"s2.game.vn", 9200}));
}

TEST(MovieHomeTest, TheHomeIsTheHostOfTheConfigVariable) {
  const MovieHome home =
      MovieHomeOf(QStringLiteral("user=a&key=k&config=https://S12.gn.zing.vn/config.xml&v=1"));
  EXPECT_EQ(home.host, "s12.gn.zing.vn");
  EXPECT_EQ(home.config, QUrl(QStringLiteral("https://S12.gn.zing.vn/config.xml")));
  // Without a web address in config the host stays empty.
  for (const char* flashVars : {"user=a", "config=", "config=file:///etc/passwd", "config=ftp://a.vn/c"}) {
    EXPECT_TRUE(MovieHomeOf(QLatin1String(flashVars)).host.isEmpty()) << flashVars;
  }
}

}  // namespace
}  // namespace vintra

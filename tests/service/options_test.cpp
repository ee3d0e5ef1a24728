#include "service/options.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace vintra::service {
namespace {

TEST(ServiceOptionsTest, DefaultsListenOnLoopbackWithResourcesInTheDataFolder) {
  const ServiceOptions options = ParseServiceOptions({"--data", "/srv/data"});
  EXPECT_EQ(options.address, "127.0.0.1");
  EXPECT_EQ(options.port, 8443);
  EXPECT_EQ(options.resourceFolder, "/srv/data/resources");
  EXPECT_FALSE(options.publisherSandbox);
  EXPECT_EQ(options.sandboxIdPort, 0);
  EXPECT_EQ(options.sandboxSsoPort, 0);
  EXPECT_EQ(options.sandboxGamePort, 0);
  EXPECT_EQ(options.workers, 8);
  EXPECT_EQ(options.requestDeadline, std::chrono::seconds(10));
  EXPECT_EQ(ParseServiceOptions({}).dataFolder, DefaultDataFolder());
}

TEST(ServiceOptionsTest, ReadsEveryOptionInBothForms) {
  const ServiceOptions options = ParseServiceOptions(
      {"--address=::1", "--port", "0", "--data=/d", "--resources", "/r", "--publisher-sandbox",
       "--sandbox-id-port", "5001", "--sandbox-sso-port=5002", "--sandbox-game-port", "5003",
       "--workers", "3", "--request-deadline=30"});
  EXPECT_EQ(options.address, "::1");
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.dataFolder, "/d");
  EXPECT_EQ(options.resourceFolder, "/r");
  EXPECT_TRUE(options.publisherSandbox);
  EXPECT_EQ(options.sandboxIdPort, 5001);
  EXPECT_EQ(options.sandboxSsoPort, 5002);
  EXPECT_EQ(options.sandboxGamePort, 5003);
  EXPECT_EQ(options.workers, 3);
  EXPECT_EQ(options.requestDeadline, std::chrono::seconds(30));
}

TEST(ServiceOptionsTest, RefusesWhatItDoesNotKnow) {
  for (const QStringList& arguments :
       {QStringList{"--port", "65536"}, QStringList{"--port", "-1"}, QStringList{"--port=x"},
        QStringList{"--data"}, QStringList{"--verbose"}, QStringList{"stray"},
        QStringList{"--publisher-sandbox=yes"}, QStringList{"--sandbox-id-port", "70000"},
        QStringList{"--sandbox-sso-port"}, QStringList{"--sandbox-game-port=65536"},
        QStringList{"--workers", "0"}, QStringList{"--workers=257"},
        QStringList{"--request-deadline", "0"}, QStringList{"--request-deadline=3601"},
        QStringList{"--request-deadline=1.5"}}) {
    try {
      ParseServiceOptions(arguments);
      ADD_FAILURE() << "accepted " << arguments.join(' ').toStdString();
    } catch (const Error& error) {
      EXPECT_EQ(error.typeName(), "UsageError") << arguments.join(' ').toStdString();
    }
  }
}

TEST(ServiceOptionsTest, TakesAPostgresDatabaseByAddressOrSettingsButNeverWithAPassword) {
  EXPECT_EQ(ParseServiceOptions({}).database, "") << "the SQLite file by default";
  const struct {
    const char* database;
    bool accepted;
  } cases[] = {
      {"postgresql://vintra@db.example:5432/vintra", true},
      {"postgres:///vintra?host=/run/postgresql", true},
      {"host=/run/postgresql dbname=vintra passfile=/etc/vintra/pgpass", true},
      {"service=vintra", true},
      {"vintra", false},
      {"/srv/vintra/service.sqlite3", false},
      {"host='/run/postgresql", false},
      {"postgresql://vintra:s3cret@db.example/vintra", false},
      {"host=db.example password=s3cret dbname=vintra", false},
  };
  for (const auto& [database, accepted] : cases) {
    SCOPED_TRACE(database);
    try {
      EXPECT_EQ(ParseServiceOptions({QStringLiteral("--database=") + database}).database, database);
      EXPECT_TRUE(accepted);
    } catch (const Error& error) {
      EXPECT_FALSE(accepted) << error.what();
      EXPECT_EQ(error.typeName(), "UsageError");
      EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
    }
  }
}

TEST(ServiceOptionsTest, APublicOriginIsAnHttpsOriginAndNothingMore) {
  EXPECT_EQ(ParseServiceOptions({}).publicOrigin, "");
  EXPECT_EQ(ParseServiceOptions({"--public-origin", "https://vintra.example"}).publicOrigin,
            "https://vintra.example");
  EXPECT_EQ(ParseServiceOptions({"--public-origin=https://vintra.example:8443/"}).publicOrigin,
            "https://vintra.example:8443");
  for (const char* refused :
       {"http://vintra.example", "vintra.example", "https://", "https://vintra.example/api",
        "https://u@vintra.example", "https://vintra.example/?a=1"}) {
    EXPECT_THROW(ParseServiceOptions({"--public-origin", refused}), Error) << refused;
  }
}

TEST(ServiceOptionsTest, UsageListsEveryOption) {
  for (const char* option :
       {"--address A", "--port N", "--data DIR", "--database ADDRESS", "--resources DIR",
        "--public-origin URL", "--publisher-sandbox", "--sandbox-id-port N", "--sandbox-sso-port N",
        "--workers N", "--request-deadline S"}) {
    EXPECT_TRUE(ServiceUsage().contains(QLatin1String(option))) << option;
  }
}

}  // namespace
}  // namespace vintra::service

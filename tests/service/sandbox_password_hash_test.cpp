/*
 * Checks the password hash functions by round trip: a hash must match its own password and no
 * other, differ from one call to the next, and match nothing once its form is damaged. No fixed
 * hash is compared, as the salt changes every time.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "service/sandbox/password_hash.h"

namespace vintra::service {
namespace {

TEST(PasswordHashTest, OnlyTheSamePasswordMatchesItsHash) {
  for (const QString& password :
       {QStringLiteral("demo123"), QStringLiteral("m\u1EADt kh\u1EA9u"), QStringLiteral("")}) {
    const QString hash = HashPassword(password);
    EXPECT_TRUE(PasswordMatches(password, hash)) << hash.toStdString();
    EXPECT_FALSE(PasswordMatches(password + u'x', hash));
    // Every string contains the empty one, so for the empty password the test looks for two
    // adjacent separators instead.
    EXPECT_FALSE(hash.contains(password.isEmpty() ? QStringLiteral("$$") : password));
  }
  EXPECT_FALSE(PasswordMatches(QStringLiteral("Demo123"), HashPassword(QStringLiteral("demo123"))));
}

TEST(PasswordHashTest, EachHashHasASaltOfItsOwn) {
  const QString first = HashPassword(QStringLiteral("same"));
  const QString second = HashPassword(QStringLiteral("same"));
  EXPECT_NE(first, second);
  // The second hash still matches, so the salt is read back from the hash itself.
  EXPECT_TRUE(PasswordMatches(QStringLiteral("same"), second));
}

TEST(PasswordHashTest, MalformedHashesMatchNothing) {
  const QString good = HashPassword(QStringLiteral("pw"));
  // A good hash has four fields split by dollar signs. Most entries below spoil just one of them,
  // and the last adds a fifth, so each rejection can be traced to a single fault.
  const QStringList parts = good.split(u'$');
  const QString malformed[] = {
      QString(),
      QStringLiteral("pw"),
      QStringLiteral("md5$1$00$00"),
      QStringList{parts[0], QStringLiteral("0"), parts[2], parts[3]}.join(u'$'),
      QStringList{parts[0], QStringLiteral("many"), parts[2], parts[3]}.join(u'$'),
      QStringList{parts[0], parts[1], QString(), parts[3]}.join(u'$'),
      QStringList{parts[0], parts[1], parts[2], parts[3].left(10)}.join(u'$'),
      good + QStringLiteral("$extra"),
  };
  for (const QString& hash : malformed) {
    EXPECT_FALSE(PasswordMatches(QStringLiteral("pw"), hash)) << hash.toStdString();
  }
}

}  // namespace
}  // namespace vintra::service

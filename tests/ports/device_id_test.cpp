/*
 * Checks the two ways of deriving a device id: from the machine id alone, and from the machine id
 * with a user's secret. The first is compared with fixed values. Both must give a well-formed GUID
 * that is the same on every call and changes when an input changes.
 */
#include "ports/device_id.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace vintra {
namespace {

// HMAC-SHA256(key: machine id, message: Vintra's application id), first 16 bytes, version 4 and
// the RFC 4122 variant set, as an independent HMAC implementation works them out.
TEST(DeviceIdTest, IsTheAppSpecificIdOfTheMachineId) {
  const std::pair<const char*, const char*> cases[] = {
      {"0123abcd456789ef0123456789abcdef", "0521274F-11F6-4CBF-81D0-7020C0965C56"},
      {"fedcba9876543210fedcba9876543210", "2A6E55CF-528E-4BB6-BF13-4FF344167BB9"},
  };
  for (const auto& [machineId, deviceId] : cases) {
    EXPECT_EQ(DeviceIdFromMachineId(QByteArray::fromHex(machineId)), deviceId) << machineId;
  }
}

TEST(DeviceIdTest, IsAStableVersion4GuidThatDiffersFromTheMachineIdAndBetweenMachines) {
  const QByteArray machine = QByteArray::fromHex("3d1219c7c4c5404aaa1f6d2a48adfda4");
  // Differs from the first id in its last digit only, 5 for 4, which is a single bit; even that
  // must give another device id.
  const QByteArray other = QByteArray::fromHex("3d146578a536be9d57943209106f2b78");
  const QString id = DeviceIdFromMachineId(machine);

  // The third group starts with the version, 4. The fourth starts with 8, 9, A or B, the digits
  // whose top two bits are 10, as the variant demands.
  static const QRegularExpression version4Guid(
      "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
  EXPECT_TRUE(version4Guid.match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(DeviceIdFromMachineId(machine), id);
  EXPECT_NE(DeviceIdFromMachineId(other), id);
  // Dashes removed and letters in capitals, so that both sides are 32 digits written alike and
  // differ only if the ids do.
  EXPECT_NE(QString(id).remove(u'-'), QString::fromLatin1(machine.toHex().toUpper()));
}

TEST(DeviceIdTest, WithTheUsersSecretItIsAnotherStableGuidForEachSecret) {
  const QByteArray machine = QByteArray::fromHex("3d1219c7c4c5404aaa1f6d2a48adfda4");
  const QByteArray secret(32, '\x5a');
  const QByteArray otherSecret(32, '\x5b');
  const QString id = DeviceIdFromMachineAndUser(machine, secret);

  static const QRegularExpression version4Guid(
      "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
  EXPECT_TRUE(version4Guid.match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(DeviceIdFromMachineAndUser(machine, secret), id);
  EXPECT_NE(DeviceIdFromMachineAndUser(machine, otherSecret), id) << "another user";
  EXPECT_NE(
      DeviceIdFromMachineAndUser(QByteArray::fromHex("3d146578a536be9d57943209106f2b78"), secret),
      id)
      << "another machine";
  // The secret has to make a difference, or the id could be had from the machine id alone.
  EXPECT_NE(DeviceIdFromMachineId(machine), id) << "what anyone on the machine can work out";
}

}  // namespace
}  // namespace vintra

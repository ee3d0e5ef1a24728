/*
 * Pins the exact text an envelope turns into: the MD5 of its parts, then its members in the order
 * they were added, as ASCII JSON with slashes escaped. The expected digest is computed here with
 * Qt from the joined text.
 */
#include "codec/service_envelope.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace vintra {
namespace {

// The checksum worked out apart from the code under test.
std::string Md5Hex(const QString& text) {
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

TEST(ServiceEnvelopeTest, TheChecksumOfThePartsComesFirstThenTheMembersInTheirOrder) {
  ServiceEnvelope envelope;
  // The null part still takes its place, giving k||a, and the bar inside the last part is joined
  // without escaping.
  envelope.checksumParts = {QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i"), QStringLiteral("k"),
                            QString(), QStringLiteral("a|b")};
  envelope.members["zeta"] = "1/2";
  envelope.members["alpha"] = Json::array({"\u1EA1", 3});

  const QString input = QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i|k||a|b");
  EXPECT_EQ(envelope.checksumInput(), input);
  EXPECT_EQ(envelope.plainText(),
            R"({"checksum":")" + Md5Hex(input) + R"(","zeta":"1\/2","alpha":["\u1EA1",3]})");
}

TEST(ServiceEnvelopeTest, AnEnvelopeWithoutPartsOrMembersCarriesTheChecksumOfNothing) {
  EXPECT_EQ(ServiceEnvelope().plainText(), R"({"checksum":")" + Md5Hex(QString()) + R"("})");
}

}  // namespace
}  // namespace vintra

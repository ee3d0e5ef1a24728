/*
 * Gives the service tests a client for the encrypted envelope operations and the plain JSON lists.
 * An envelope is filled with its members and checksum parts, encrypted with the pair its operation
 * names and posted; the setup answer is decrypted and parsed on the way back. Most calls come in
 * two forms, where the one taking a RunningService passes its origin to the one that does the
 * work.
 */
#include "service/service_client.h"

#include <QUrl>

#include "base/session_id.h"
#include "codec/text_cipher.h"
#include "ports/os_services.h"
#include "remote/startup_exchange.h"

namespace vintra::service::test {

namespace {

// Holds what saving and removing a boss have in common. The order of checksumParts is part of the
// checksum, while the members are found by name. Both use the same values, so a change to one must
// be made in the other.
ServiceEnvelope BossEnvelope(const QString& key, const QString& id) {
  const QString deviceId = osServices().deviceId();
  ServiceEnvelope envelope;
  envelope.checksumParts = {id, key, SessionId(), deviceId};
  envelope.members["key"] = key.toStdString();
  envelope.members["deviceId"] = deviceId.toStdString();
  envelope.members["sessionId"] = SessionId().toStdString();
  envelope.members["id"] = id.toStdString();
  return envelope;
}

// Any status but 200 becomes a JSON string such as "status 404", so a test that compares the
// result fails with the status in its message instead of a parse error.
Json GetJson(const QString& url) {
  const Answer answer = Get(url);
  if (answer.status != 200) return Json("status " + std::to_string(answer.status));
  return ParseJson(answer.body.toStdString());
}

}  // namespace

Answer PostEnvelopeTo(const QString& origin, const EnvelopeOperation& operation,
                      const ServiceEnvelope& envelope) {
  // The operation holds a pointer to a Settings member function, which is called here on the
  // shared instance. Each operation thus picks its own cipher pair without a switch.
  const QString cipherText = EncryptText(QString::fromStdString(envelope.plainText()),
                                         (Settings::instance().*operation.requestPair)());
  return Post(origin + QLatin1String(operation.path), cipherText.toLatin1());
}

Answer PostEnvelopeTo(const RunningService& service, const EnvelopeOperation& operation,
                      const ServiceEnvelope& envelope) {
  return PostEnvelopeTo(service.origin(), operation, envelope);
}

Json RequestSetup(const QString& origin, const ServiceEnvelope& envelope) {
  const Answer answer = PostEnvelopeTo(origin, envelope_operations::kSetup, envelope);
  // Uses the pair for setup answers, which is separate from the one that encrypted the request.
  // The status is not looked at, so a refused setup shows up only in what the body decrypts to.
  const QString plainText =
      DecryptText(QString::fromLatin1(answer.body), Settings::instance().setupAnswerPair());
  return ParseJson(plainText.toStdString());
}

Json RequestSetup(const RunningService& service) { return RequestSetup(service.origin()); }

// Each call performs a whole setup request, so the service sees one more setup for every key that
// is asked for.
QString KeyOfThisDevice(const QString& origin) {
  return Lookup<QString>(RequestSetup(origin), "session.key");
}

QString KeyOfThisDevice(const RunningService& service) { return KeyOfThisDevice(service.origin()); }

ServiceEnvelope SaveBossEnvelope(const QString& key, const QString& id, const QString& name,
                                 const QStringList& buffs) {
  // The name and the buffs are added as members only and do not enter the checksum.
  ServiceEnvelope envelope = BossEnvelope(key, id);
  envelope.members["name"] = name.toStdString();
  // Set to an array first so that an empty list is sent as [] and the member is never absent or
  // null.
  envelope.members["buffs"] = Json::array();
  for (const QString& buff : buffs) envelope.members["buffs"].push_back(buff.toStdString());
  return envelope;
}

ServiceEnvelope RemoveBossEnvelope(const QString& key, const QString& id) {
  return BossEnvelope(key, id);
}

Json AccountList(const QString& origin, const QString& key) {
  return GetJson(origin + QStringLiteral("/api/zusername/list?key=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(key)));
}

Json AccountList(const RunningService& service, const QString& key) {
  return AccountList(service.origin(), key);
}

// The key is a path segment here, so encoding also keeps a slash from splitting it: "a/b" becomes
// "a%2Fb".
Json BossList(const QString& origin, const QString& key) {
  return GetJson(origin + QStringLiteral("/api/autoboss/") +
                 QString::fromLatin1(QUrl::toPercentEncoding(key)));
}

Json BossList(const RunningService& service, const QString& key) {
  return BossList(service.origin(), key);
}

// Keeps the order of the array. An element that is not a string makes get throw, which fails the
// test.
QStringList Texts(const Json& array) {
  QStringList texts;
  for (const Json& element : array)
    texts.append(QString::fromStdString(element.get<std::string>()));
  return texts;
}

}  // namespace vintra::service::test

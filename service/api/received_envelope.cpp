#include "service/api/received_envelope.h"

#include <algorithm>

#include "codec/md5.h"
#include "codec/text_cipher.h"
#include "service/api/bad_request.h"

namespace vintra::service {

ReceivedEnvelope ReceivedEnvelope::open(const std::string& body, const CipherPair& pair) {
  Json parsed;
  try {
    const QString plainText = DecryptText(QString::fromLatin1(body), pair);
    parsed = ParseJson(plainText.toStdString());
  } catch (const Error& error) {
    throw BadRequest(QStringLiteral("Unreadable envelope: %1").arg(error.message()));
  }
  if (!parsed.is_object()) throw BadRequest(QStringLiteral("The envelope is not a JSON object"));
  return ReceivedEnvelope(std::move(parsed));
}

QString ReceivedEnvelope::text(const char* member) const {
  const auto found = body_.find(member);
  if (found == body_.end() || !found->is_string()) {
    throw BadRequest(QStringLiteral("The envelope lacks the text '%1'").arg(QLatin1String(member)));
  }
  return QString::fromStdString(found->get<std::string>());
}

QStringList ReceivedEnvelope::texts(const char* member) const {
  const auto found = body_.find(member);
  const bool allTexts = found != body_.end() && found->is_array() &&
                        std::all_of(found->begin(), found->end(),
                                    [](const Json& element) { return element.is_string(); });
  if (!allTexts) {
    throw BadRequest(
        QStringLiteral("The envelope lacks the list of texts '%1'").arg(QLatin1String(member)));
  }
  QStringList result;
  for (const Json& element : *found)
    result.append(QString::fromStdString(element.get<std::string>()));
  return result;
}

void ReceivedEnvelope::verifyChecksum(const QStringList& parts) const {
  if (text("checksum") != Md5Text(parts.join(QLatin1Char('|')))) {
    throw BadRequest(QStringLiteral("The checksum does not match"));
  }
}

}  // namespace vintra::service

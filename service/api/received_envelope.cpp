/*
 * Turns an enciphered body into a JSON object whose members are checked as they are read. open()
 * deciphers, parses and insists on an object; text() and texts() then check type and length at
 * each access. verifyChecksum() fetches its own member through text(), so a missing checksum is
 * refused like any other missing text.
 */
#include "service/api/received_envelope.h"

#include <algorithm>

#include "codec/md5.h"
#include "codec/text_cipher.h"
#include "service/api/bad_request.h"
#include "service/api/request_limits.h"

namespace vintra::service {

namespace {

// Parses the envelope's JSON, refusing it at the first level past the limit: a deeply nested text
// would otherwise cost far more memory and time than its size.
Json ParseShallowJson(const std::string& text) {
  // The root's members are at depth 1. With a limit of 4, {"a":[[[1]]]} puts the 1 at depth 4 and
  // passes, while one more pair of brackets puts it at 5 and is refused.
  const auto refuseDeep = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kDeepestEnvelopeJson) {
      throw BadRequest(
          QStringLiteral("The envelope nests deeper than %1 levels").arg(kDeepestEnvelopeJson));
    }
    // Returning false would not fail the parse but silently drop the element.
    return true;
  };
  try {
    return Json::parse(text, refuseDeep);
  } catch (const Json::exception& error) {
    throw BadRequest(
        QStringLiteral("Unreadable envelope: %1").arg(QString::fromUtf8(error.what())));
  }
}

// The caller must have checked that the value is a string, since get() throws a JSON exception
// otherwise.
QString CheckedText(const Json& value, const char* member, int longest) {
  QString text = QString::fromStdString(value.get<std::string>());
  if (text.size() > longest) {
    throw BadRequest(QStringLiteral("The text '%1' is longer than %2 characters")
                         .arg(QLatin1String(member))
                         .arg(longest));
  }
  return text;
}

}  // namespace

ReceivedEnvelope ReceivedEnvelope::open(const std::string& body, const CipherPair& pair) {
  QString plainText;
  try {
    plainText = DecryptText(QString::fromLatin1(body), pair);
  } catch (const Error& error) {
    throw BadRequest(QStringLiteral("Unreadable envelope: %1").arg(error.message()));
  }
  Json parsed = ParseShallowJson(plainText.toStdString());
  if (!parsed.is_object()) throw BadRequest(QStringLiteral("The envelope is not a JSON object"));
  return ReceivedEnvelope(std::move(parsed));
}

QString ReceivedEnvelope::text(const char* member) const {
  const auto found = body_.find(member);
  if (found == body_.end() || !found->is_string()) {
    throw BadRequest(QStringLiteral("The envelope lacks the text '%1'").arg(QLatin1String(member)));
  }
  return CheckedText(*found, member, kLongestEnvelopeText);
}

QStringList ReceivedEnvelope::texts(const char* member, int mostItems, int longestItem) const {
  const auto found = body_.find(member);
  // The end test must come first, as the later ones dereference the iterator. An empty array
  // passes and gives an empty list.
  const bool allTexts = found != body_.end() && found->is_array() &&
                        std::all_of(found->begin(), found->end(),
                                    [](const Json& element) { return element.is_string(); });
  if (!allTexts) {
    throw BadRequest(
        QStringLiteral("The envelope lacks the list of texts '%1'").arg(QLatin1String(member)));
  }
  // Counted before the conversion, so an overlong list is refused without copying its entries.
  if (found->size() > static_cast<std::size_t>(mostItems)) {
    throw BadRequest(QStringLiteral("The list '%1' has more than %2 entries")
                         .arg(QLatin1String(member))
                         .arg(mostItems));
  }
  QStringList result;
  for (const Json& element : *found) result.append(CheckedText(element, member, longestItem));
  return result;
}

void ReceivedEnvelope::verifyChecksum(const QStringList& parts) const {
  // Parts k, s and d are hashed as k|s|d, so their order matters; the comparison is also
  // case-sensitive.
  if (text("checksum") != Md5Text(parts.join(QLatin1Char('|')))) {
    throw BadRequest(QStringLiteral("The checksum does not match"));
  }
}

}  // namespace vintra::service

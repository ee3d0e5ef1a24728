#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "base/cipher_pair.h"
#include "codec/json_lookup.h"

namespace vintra::service {

// An enveloped request body as the service receives it: Base64 of the JSON object enciphered
// under the operation's request pair. Every failure raises BadRequest, and so does anything over
// the limits of request_limits.h: nesting deeper than kDeepestEnvelopeJson (refused while
// parsing, before it is built), a text longer than kLongestEnvelopeText.
class ReceivedEnvelope {
 public:
  // Deciphers and parses the body; it must hold a JSON object.
  static ReceivedEnvelope open(const std::string& body, const CipherPair& pair);

  // A member that must be a JSON string.
  QString text(const char* member) const;
  // A member that must be an array of at most mostItems JSON strings, each of at most longestItem
  // characters.
  QStringList texts(const char* member, int mostItems, int longestItem) const;

  // Checks the member "checksum" against the MD5 of the parts joined by "|", which the handler
  // takes from the received members in the operation's order.
  void verifyChecksum(const QStringList& parts) const;

 private:
  explicit ReceivedEnvelope(Json body) : body_(std::move(body)) {}
  Json body_;
};

}  // namespace vintra::service

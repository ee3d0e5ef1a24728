#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/settings.h"
#include "storage/cipher_pair.h"
#include "storage/json_lookup.h"

namespace vintra {

// One kind of enveloped request to Vintra's service: where it goes and which pair enciphers it.
struct EnvelopeOperation {
  const char* path;
  CipherPair (Settings::*requestPair)() const;
};

// The enveloped operations. A new one is one more line here.
namespace envelope_operations {
inline constexpr EnvelopeOperation kSetup{"/api/setup", &Settings::setupRequestPair};
inline constexpr EnvelopeOperation kAddAccount{"/api/zusername/add", &Settings::accountRequestPair};
inline constexpr EnvelopeOperation kRemoveAccount{"/api/zusername/remove",
                                                  &Settings::accountRequestPair};
}  // namespace envelope_operations

// What one envelope carries: the values its checksum covers, in order, and the body members in
// order (without the checksum, which the envelope puts first).
struct ServiceEnvelope {
  QStringList checksumParts;
  Json members = Json::object();

  // The parts joined by "|": the text whose MD5 is the checksum.
  QString checksumInput() const;
  // The body before encipherment: {"checksum": MD5 of the input, then the members}, written as
  // compact pure-ASCII JSON.
  std::string plainText() const;
};

// The content type of every envelope; the client adds the charset parameter ISO-8859-1 on the
// wire, as the service expects. The body is Base64, so the charset never changes how it reads.
inline constexpr char kEnvelopeContentType[] = "text/plain";

// Enciphers the envelope under the operation's pair and POSTs it with a fresh client to
// ApiBaseUrl() + the operation's path. Returns the answer body, whatever its status; a request
// that gets no answer raises HttpTransportError.
QByteArray PostEnvelope(const EnvelopeOperation& operation, const ServiceEnvelope& envelope);

}  // namespace vintra

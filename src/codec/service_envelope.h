#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

#include "base/cipher_pair.h"
#include "base/settings.h"
#include "codec/json_lookup.h"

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
inline constexpr EnvelopeOperation kSaveBossConfig{"/api/autoboss/save",
                                                   &Settings::accountRequestPair};
inline constexpr EnvelopeOperation kRemoveBossConfig{"/api/autoboss/remove",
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

// Which change of the service's saved-account list an account envelope asks for.
enum class AccountChange { Add, Remove };

// The content type of every envelope; the client adds the charset parameter ISO-8859-1 on the
// wire, as the service expects. The body is Base64, so the charset never changes how it reads.
inline constexpr char kEnvelopeContentType[] = "text/plain";

}  // namespace vintra

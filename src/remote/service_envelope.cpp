/*
 * Builds the JSON body of a request, enciphers it and posts it; PostEnvelope calls plainText,
 * which in turn hashes checksumInput.
 */
#include "remote/service_envelope.h"

#include "app/process_settings.h"
#include "remote/vintra_id_http.h"
#include "storage/ascii_json.h"
#include "storage/md5.h"
#include "storage/text_cipher.h"

namespace vintra {

QString ServiceEnvelope::checksumInput() const { return checksumParts.join(QLatin1Char('|')); }

std::string ServiceEnvelope::plainText() const {
  Json body = Json::object();
  // Parts "a", "b" and "c" are hashed as "a|b|c", so their order counts.
  body["checksum"] = Md5Text(checksumInput()).toStdString();
  for (const auto& [name, value] : members.items()) body[name] = value;
  return WriteAsciiJson(body);
}

QByteArray PostEnvelope(const EnvelopeOperation& operation, const ServiceEnvelope& envelope) {
  // The operation holds a pointer to a getter, so the pair is fetched anew for each request.
  const CipherPair pair = (Settings::instance().*operation.requestPair)();
  const QString cipherText = EncryptText(QString::fromStdString(envelope.plainText()), pair);
  // The client is released when this returns or raises.
  TVintraIdHTTP client;
  return client.Post(ApiBaseUrl() + QLatin1String(operation.path), cipherText.toUtf8(),
                     QString::fromLatin1(kEnvelopeContentType));
}

}  // namespace vintra

/*
 * Turns an envelope into one enciphered POST and hands back the status and body unjudged, so
 * callers must check accepted() themselves.
 */
#include "remote/post_envelope.h"

#include "base/process_settings.h"
#include "codec/text_cipher.h"
#include "net/vintra_id_http.h"

namespace vintra {

ServiceAnswer PostEnvelope(const EnvelopeOperation& operation, const ServiceEnvelope& envelope) {
  // The operation carries a pointer to a Settings member function, which picks its cipher pair.
  const CipherPair pair = (Settings::instance().*operation.requestPair)();
  const QString cipherText = EncryptText(QString::fromStdString(envelope.plainText()), pair);
  // The client is released when this returns or raises.
  TVintraIdHTTP client;
  QByteArray body = client.Post(ApiBaseUrl() + QLatin1String(operation.path), cipherText.toUtf8(),
                                QString::fromLatin1(kEnvelopeContentType));
  return {client.ResponseCode(), std::move(body)};
}

}  // namespace vintra

/*
 * Builds a throwaway TLS identity in memory with OpenSSL, so tests need no certificate files. The
 * key comes first, then the certificate's fields and extensions, and the signature last because it
 * covers all of them. A failed checked step throws with its name, and the result's smart pointers
 * free whatever was already made.
 */
#include "support/self_signed_certificate.h"

#include <openssl/bn.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <stdexcept>

namespace vintra {

namespace {

constexpr long kOneHour = 60 * 60;
constexpr long kOneDay = 24 * kOneHour;

void Require(bool ok, const char* step) {
  if (!ok) throw std::runtime_error(std::string("Making a test certificate failed at ") + step);
}

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject, as it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Require(extension != nullptr, "extension");
  const int added = X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one is freed on success and failure alike, before Require
  // can throw.
  X509_EXTENSION_free(extension);
  Require(added == 1, "adding an extension");
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::make(const QString& ipAddress) {
  SelfSignedCertificate result;
  result.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Require(result.key != nullptr, "key");
  result.certificate.reset(X509_new());
  X509* certificate = result.certificate.get();
  Require(certificate != nullptr, "certificate");

  Require(X509_set_version(certificate, X509_VERSION_3) == 1, "version");
  unsigned char serial[16];
  Require(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clearing the top bit leaves at most 127 bits, which fit in 16 DER bytes without a leading zero
  // byte.
  serial[0] &= 0x7f;  // positive
  BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
  Require(serialNumber != nullptr, "serial");
  BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(certificate));
  BN_free(serialNumber);
  // Offsets are seconds from now, -3600 and 86400, so a peer whose clock is slightly behind still
  // accepts the certificate.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -kOneHour);
  X509_gmtime_adj(X509_getm_notAfter(certificate), kOneDay);

  const QByteArray address = ipAddress.toLatin1();
  // This pointer belongs to the certificate: adding an entry changes the subject in place, and it
  // must be filled before it is copied as the issuer.
  X509_NAME* name = X509_get_subject_name(certificate);
  Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(address.constData()),
                                     -1, -1, 0) == 1,
          "name");
  Require(X509_set_issuer_name(certificate, name) == 1, "issuer");
  AddExtension(certificate, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(certificate, NID_subject_alt_name, ("IP:" + address).constData());
  Require(X509_set_pubkey(certificate, result.key.get()) == 1, "public key");
  Require(X509_sign(certificate, result.key.get(), EVP_sha256()) > 0, "signature");
  return result;
}

QString SelfSignedCertificate::sha256() const {
  // Needs a certificate from make(). SHA-256 fills 32 bytes of the buffer, giving 64 hexadecimal
  // characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Require(X509_digest(certificate.get(), EVP_sha256(), digest, &length) == 1, "digest");
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

}  // namespace vintra

#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QString>
#include <memory>

#include "base/error.h"

namespace vintra::service {

// OpenSSL failed to make, write or read the service's certificate.
class CertificateError : public Error {
 public:
  explicit CertificateError(const QString& message) : Error("CertificateError", message) {}
};

// The service's TLS identity: a self-signed certificate (EC P-256) naming the IP address
// 127.0.0.1 and the host localhost, and its key.
struct ServiceCertificate {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
  QString sha256;  // of the certificate's DER bytes, lower-case hexadecimal
};

// A new certificate and key of that kind, with its fingerprint; nothing is written. Raises
// CertificateError when OpenSSL fails. Test servers use it too.
ServiceCertificate MakeSelfSignedCertificate();

// The certificate kept in the data folder ("certificate.pem", "private-key.pem" readable by the
// owner only, and its fingerprint in "certificate.sha256"), made on the first call and read back
// on later ones. Raises CertificateError when the files cannot be made or read.
ServiceCertificate LoadOrCreateCertificate(const QString& dataFolder);

}  // namespace vintra::service

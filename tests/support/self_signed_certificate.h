#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QString>
#include <memory>

namespace vintra {

// A fresh key (EC P-256) and a certificate signed by it, valid from an hour ago for a day, naming
// one IP address as its common name and subject alternative name.
struct SelfSignedCertificate {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};

  static SelfSignedCertificate make(const QString& ipAddress);

  // The SHA-256 digest of the certificate's DER bytes, lower-case hexadecimal.
  QString sha256() const;
};

}  // namespace vintra

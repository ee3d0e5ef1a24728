#include "net/tls_trust.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>

#include "base/locked_value.h"
#include "base/log.h"

namespace vintra {

namespace {

constexpr qsizetype kSha256Size = 32;

using PinTable = QHash<QString, QByteArray>;  // origin -> digest

LockedValue<PinTable>& Pins() {
  static LockedValue<PinTable> pins;
  return pins;
}

std::optional<QByteArray> ParseSha256(QString hex) {
  hex.remove(u':');
  const bool allHex = std::all_of(hex.begin(), hex.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  });
  if (!allHex || hex.size() != 2 * kSha256Size) return std::nullopt;
  return QByteArray::fromHex(hex.toLatin1());
}

// Whether the origin is one of the publisher's game hosts: the origin of the game configuration
// address, whose "%1" (the server id) may stand for any one label of the host name.
bool IsPublisherGameHost(const QString& origin, const Settings& settings) {
  static const QString kServerId = QStringLiteral("serverid0placeholder");
  const QString pattern = OriginOf(
      settings.text(QStringLiteral("publisher.gameConfigUrl")).replace(QStringLiteral("%1"), kServerId));
  if (pattern.isEmpty()) return false;
  const QString expression = QRegularExpression::escape(pattern).replace(kServerId, QStringLiteral("[^./:]+"));
  return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(origin).hasMatch();
}

// The setting whose digest pins the origin: the service's for the service's origin, the
// publisher's for its ID and SSO hosts and its game hosts; empty for any other origin.
QString PinSettingFor(const QString& origin, const Settings& settings) {
  if (origin == OriginOf(settings.text(QStringLiteral("service.baseUrl")))) {
    return QStringLiteral("service.pinnedSha256");
  }
  for (const QString& host :
       {QStringLiteral("publisher.idHost"), QStringLiteral("publisher.ssoHost")}) {
    if (origin == OriginOf(QStringLiteral("https://") + settings.text(host))) {
      return QStringLiteral("publisher.pinnedSha256");
    }
  }
  if (IsPublisherGameHost(origin, settings)) return QStringLiteral("publisher.pinnedSha256");
  return {};
}

// Logs a malformed pin setting once per run, naming the setting but never its value.
void ReportMalformedPin(const QString& name) {
  static LockedValue<QSet<QString>> reported;
  const bool first = reported.With([&name](QSet<QString>& names) {
    if (names.contains(name)) return false;
    names.insert(name);
    return true;
  });
  if (!first) return;
  VtLog(
      QStringLiteral("The setting %1 is not a SHA-256 digest; no certificate is pinned").arg(name));
}

QByteArray SettingPin(const QString& origin, const Settings& settings) {
  const QString name = PinSettingFor(origin, settings);
  if (name.isEmpty()) return {};
  const QString text = settings.text(name).trimmed();
  if (text.isEmpty()) return {};
  const std::optional<QByteArray> digest = ParseSha256(text);
  if (!digest) {
    ReportMalformedPin(name);
    return {};
  }
  return *digest;
}

QByteArray CertificateSha256(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
    return {};
  }
  return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

void FreePin(void*, void* pin, CRYPTO_EX_DATA*, int, long, void*) {
  delete static_cast<QByteArray*>(pin);
}

// The pin is kept with the TLS context so that it lives exactly as long as the checks using it.
int PinIndex() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreePin);
  return index;
}

// Runs the usual chain verification; when it fails, a server certificate whose digest is the
// pinned one is accepted all the same. The host-name check that libcurl makes afterwards still
// applies.
int VerifyChainOrPin(X509_STORE_CTX* store, void* pin) {
  if (X509_verify_cert(store) == 1) return 1;
  if (CertificateSha256(X509_STORE_CTX_get0_cert(store)) != *static_cast<QByteArray*>(pin)) {
    return 0;
  }
  X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

// Called by libcurl for each new TLS connection. The effective address is the one being
// connected to, so a redirect to another origin gets that origin's pin (or none).
CURLcode InstallPin(CURL* handle, void* sslContext, void*) {
  char* url = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr) {
    return CURLE_OK;
  }
  const QByteArray digest = TlsTrust::pinFor(OriginOf(QString::fromUtf8(url)));
  if (digest.isEmpty()) return CURLE_OK;
  auto* context = static_cast<SSL_CTX*>(sslContext);
  auto pin = std::make_unique<QByteArray>(digest);
  if (SSL_CTX_set_ex_data(context, PinIndex(), pin.get()) != 1) return CURLE_SSL_CERTPROBLEM;
  SSL_CTX_set_cert_verify_callback(context, VerifyChainOrPin, pin.release());
  return CURLE_OK;
}

}  // namespace

void TlsTrust::pin(const QString& origin, const QString& sha256Hex) {
  const QString key = OriginOf(origin);
  const std::optional<QByteArray> digest = ParseSha256(sha256Hex);
  if (key.isEmpty()) throw TlsTrustError(QStringLiteral("Not an https origin: %1").arg(origin));
  if (!digest) throw TlsTrustError(QStringLiteral("Not a SHA-256 digest"));
  Pins().With([&](PinTable& pins) { pins.insert(key, *digest); });
}

void TlsTrust::unpin(const QString& origin) {
  Pins().With([key = OriginOf(origin)](PinTable& pins) { pins.remove(key); });
}

QByteArray TlsTrust::pinFor(const QString& origin, const Settings& settings) {
  const QString key = OriginOf(origin);
  if (key.isEmpty()) return {};
  const QByteArray pinned = Pins().With([&key](const PinTable& pins) { return pins.value(key); });
  return pinned.isEmpty() ? SettingPin(key, settings) : pinned;
}

QString OriginOf(const QString& url) {
  const QUrl parsed(url);
  if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty()) {
    return {};
  }
  const QString host = parsed.host().toLower();
  const QString hostPart = host.contains(u':') ? u'[' + host + u']' : host;
  return QStringLiteral("https://%1:%2").arg(hostPart).arg(parsed.port(443));
}

void ApplyTlsTrust(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, InstallPin);
}

}  // namespace vintra

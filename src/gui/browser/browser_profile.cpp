/*
 * Sets up the browser's on-disk profile and decides which certificate errors may be overridden.
 * CreateBrowserProfile also installs an adapter through which stored data is cleared; the adapter
 * only watches the profile, which belongs to the given parent. TrustPinnedCertificates has to be
 * called for each page, and its handler leaves the verdict to IsPinnedCertificate.
 */
#include "gui/browser/browser_profile.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "base/log.h"
#include "base/process_settings.h"
#include "net/tls_trust.h"
#include "ports/browser_data.h"
#include "storage/data_paths.h"

namespace vintra {

namespace {

// The clean commands' view of the profile. Both clearings are asynchronous and report nothing.
// A profile already gone has nothing left to clear.
class ProfileBrowserData : public BrowserData {
 public:
  explicit ProfileBrowserData(QWebEngineProfile* profile) : profile_(profile) {}

  void clearHttpCache() override {
    if (profile_) profile_->clearHttpCache();
  }
  void clearCookies() override {
    if (profile_) profile_->cookieStore()->deleteAllCookies();
  }

 private:
  // Becomes null by itself when the profile is deleted. The adapter is owned by whoever
  // installBrowserData gave it to, so it can outlive the profile.
  QPointer<QWebEngineProfile> profile_;
};

}  // namespace

QWebEngineProfile* CreateBrowserProfile(QObject* parent) {
  const QString vintraFolder = VintraFolder();
  auto* profile = new QWebEngineProfile(QStringLiteral("vintra"), parent);
  profile->setPersistentStoragePath(BrowserProfileFolder(vintraFolder));
  profile->setCachePath(BrowserCacheFolder(vintraFolder));
  profile->setHttpUserAgent(HttpUserAgent());
  profile->setHttpAcceptLanguage(QStringLiteral("vi"));
  installBrowserData(std::make_unique<ProfileBrowserData>(profile));
  return profile;
}

bool IsPinnedCertificate(const QString& url, const QByteArray& leafCertificateDer) {
  const QByteArray pinned = TlsTrust::pinFor(OriginOf(url));
  // The hash is the raw 32-byte digest, so a pin kept as 64 hexadecimal characters would never
  // match.
  return !pinned.isEmpty() &&
         QCryptographicHash::hash(leafCertificateDer, QCryptographicHash::Sha256) == pinned;
}

void TrustPinnedCertificates(QWebEnginePage* page) {
  QObject::connect(
      page, &QWebEnginePage::certificateError, [](const QWebEngineCertificateError& reported) {
        // The signal hands over a const reference, but answering is not const. Copies share one
        // underlying error, so answering the copy settles the reported one.
        QWebEngineCertificateError error = reported;
        const QString url = error.url().toString();
        const auto chain = error.certificateChain();
        // The chain starts with the leaf. An empty chain has no first element, so it is tested
        // beforehand and ends in the refusal below.
        if (!chain.isEmpty() && IsPinnedCertificate(url, chain.first().toDer())) {
          error.acceptCertificate();
          return;
        }
        const QString refusal =
            FormatText("Certificate refused for %s: %s", OriginOf(url), error.description());
        VtLogFormat("%s", refusal);
        // Chromium's own report of it is kept off the terminal (QuietBrowserEngineOutput); this
        // line takes its place there.
        qWarning().noquote() << QStringLiteral("Vintra:") << refusal;
        error.rejectCertificate();
      });
}

}  // namespace vintra

#pragma once

#include <QString>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;

namespace vintra {

// The one profile of Vintra's embedded browser: named "vintra" so it lives on disk, its storage
// in the "EBWebView" folder and its HTTP cache in the "cache" folder of Vintra's data folder, the
// user agent HttpUserAgent() has now, and Accept-Language "vi". Create it on the UI thread before
// any page; pages made on it must be deleted before it. It also becomes the process's
// BrowserData, so the clean commands empty its cache and cookies.
QWebEngineProfile* CreateBrowserProfile(QObject* parent);

// Makes the page accept a certificate the browser does not trust only when it is exactly the one
// pinned for its origin (TlsTrust::pinFor, the SHA-256 of the leaf certificate's DER bytes); every
// other certificate error is refused, logged, and reported on standard error.
void TrustPinnedCertificates(QWebEnginePage* page);

// Whether the certificate error of that address is to be overridden: its leaf certificate's DER
// bytes hash to the pin of the address's origin. Without a pin, false.
bool IsPinnedCertificate(const QString& url, const QByteArray& leafCertificateDer);

}  // namespace vintra

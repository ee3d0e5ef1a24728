#pragma once

#include <QString>
#include <QStringList>

namespace vintra {

// Which addresses the launcher's browser may open itself, and which of its pages Vintra trusts.
// Everything else is refused there; see MayHandToDefaultBrowser for what then goes to the user's
// default browser.
//
// The service's own addresses pass when their origin (scheme, host, port) is exactly one of
// `serviceOrigins`' origins; a look-alike such as https://vintra.attacker.example does not.
// Loopback pages of the plain-http kind pass as well: a navigation when the address begins with
// "http://127.0.0.1", a pop-up only when it begins with "http://127.0.0.1/"; in both cases the
// host must really be 127.0.0.1 (not http://127.0.0.1.attacker.example). Only the service's own
// origins are trusted: a loopback page may be shown, but reaches no native object.
class AddressFilter {
 public:
  // The service's base addresses (UiBaseUrl, ApiBaseUrl).
  explicit AddressFilter(const QStringList& serviceAddresses);
  // The filter for the current process-wide addresses.
  static AddressFilter ForService();

  // A navigation of any frame, redirects included. Form posts always go through.
  bool allowsNavigation(const QString& url, bool isFormPost) const;
  // A window a page tries to open.
  bool allowsPopup(const QString& url) const;
  // A page that may call Vintra's native objects and receive the state scripts, which carry the
  // service key: one at exactly one of the service's origins. Loopback pages, and outside pages
  // reached by a form post, show in the launcher but must reach neither.
  bool allowsScriptCalls(const QString& url) const;

 private:
  bool isServiceAddress(const QString& url) const;
  QStringList serviceOrigins_;
};

// Whether an address the launcher's browser refused may go to the user's default browser: only a
// web address (http or https with a host), and only when the user asked for it, by clicking a link
// or by an action that opened a pop-up. What a page tries on its own stays refused.
bool MayHandToDefaultBrowser(const QString& url, bool byUserAction);

// A refused address as it goes to the default browser: every '"' written as "%22".
QString ExternalAddress(const QString& url);

}  // namespace vintra

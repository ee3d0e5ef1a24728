#pragma once

#include <QObject>
#include <functional>

class QUrl;
class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace vintra {

// Whether the document a page shows now is one Vintra trusts. The address a page reports is no
// guide: it may name a navigation still under way, and it catches up with a new document only a
// moment after that document runs. Trust is withdrawn the moment a main-frame navigation is
// accepted or a load starts; it is decided again only when a load has ended with no other load
// under way, from the address of the document the page committed. Until then the page is
// undecided.
//   auto* trust = new PageTrust(page, [](const QUrl& url) { return IsServiceAddress(url); });
// Make and use it on the UI thread; it is a child of the page.
class PageTrust : public QObject {
  Q_OBJECT

 public:
  PageTrust(QWebEnginePage* page, std::function<bool(const QUrl&)> trustsAddress);

  // Whether the page's last load has been decided.
  bool isDecided() const { return state_ != State::Undecided; }
  // Whether it has been decided, and the committed document is at a trusted address.
  bool isTrusted() const { return state_ == State::Trusted; }

 Q_SIGNALS:
  // The page was undecided and has been decided. (Becoming undecided is not signalled: the
  // document that loses its trust is on its way out.)
  void decided();
  // A load ended and the page was decided trusted; `info` tells how that load ended.
  void trustedLoadEnded(const QWebEngineLoadingInfo& info);

 private:
  enum class State { Undecided, Trusted, Distrusted };

  void withdraw();
  void decide(const QWebEngineLoadingInfo& info);
  QUrl committedAddress() const;
  void setState(State state);

  QWebEnginePage* page_;
  std::function<bool(const QUrl&)> trustsAddress_;
  // A page that has committed nothing shows nothing to trust.
  State state_ = State::Distrusted;
};

}  // namespace vintra

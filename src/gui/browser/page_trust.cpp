#include "gui/browser/page_trust.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>

namespace vintra {

PageTrust::PageTrust(QWebEnginePage* page, std::function<bool(const QUrl&)> trustsAddress)
    : QObject(page), page_(page), trustsAddress_(std::move(trustsAddress)) {
  // Emitted as the navigation starts, before any byte of the new document arrives.
  connect(page, &QWebEnginePage::navigationRequested, this,
          [this](QWebEngineNavigationRequest& request) {
            if (request.isMainFrame()) withdraw();
          });
  connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
      withdraw();
    } else {
      decide(info);
    }
  });
}

void PageTrust::withdraw() { setState(State::Undecided); }

// The end of a load arrives a moment after the engine reported it; a load that started since then
// is still running, and its own end decides.
void PageTrust::decide(const QWebEngineLoadingInfo& info) {
  if (page_->isLoading()) return;
  const bool trusted = trustsAddress_(committedAddress());
  setState(trusted ? State::Trusted : State::Distrusted);
  if (trusted) Q_EMIT trustedLoadEnded(info);
}

// The current history entry is the committed document's once no load is under way.
QUrl PageTrust::committedAddress() const {
  QWebEngineHistory* history = page_->history();
  return history->count() == 0 ? QUrl() : history->currentItem().url();
}

void PageTrust::setState(State state) {
  const bool wasDecided = isDecided();
  state_ = state;
  if (isDecided() && !wasDecided) Q_EMIT decided();
}

}  // namespace vintra

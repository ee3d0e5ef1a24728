/*
 * Stacks the browser and the unreachable page so that one shows at a time, and follows the page's
 * load signals to choose between them. A load start arms a single-shot timer that reveals the bar;
 * the end of the load disarms it, hides the bar and picks the widget. A failure also stores its
 * address, which retry loads again, and the outcome comes back through onLoadingChanged.
 */
#include "gui/browser/launcher_view.h"

#include <QProgressBar>
#include <QStackedLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "base/log.h"
#include "gui/browser/unreachable_page.h"

namespace vintra {

namespace {

// A page that loads faster than this never shows the bar.
constexpr std::chrono::milliseconds kSlowLoad{400};
constexpr int kLoadingBarHeight = 3;

// Failures where nothing of the page arrived: no connection, no secure connection, no answer. An
// answer with an error status shows the service's own text, and a navigation the launcher refused
// is no failure.
bool IsUnreachable(const QWebEngineLoadingInfo& info) {
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return false;
  switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::InternalErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
      return true;
    // HTTP status errors land here, so a 404 or 500 answer stays in the browser.
    default:
      return false;
  }
}

}  // namespace

LauncherView::LauncherView(QWebEngineView* browser, QWidget* parent)
    : QWidget(parent),
      browser_(browser),
      unreachable_(new UnreachablePage),
      stack_(new QStackedLayout(this)),
      loadingBar_(new QProgressBar(this)) {
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(browser_);
  stack_->addWidget(unreachable_);
  loadingBar_->setTextVisible(false);
  loadingBar_->setRange(0, 100);
  loadingBar_->setStyleSheet(
      QStringLiteral("QProgressBar { border: none; background: transparent; }"
                     "QProgressBar::chunk { background: #2f6fdb; }"));
  loadingBar_->hide();
  slowLoad_.setSingleShot(true);
  slowLoad_.setInterval(kSlowLoad);

  connect(&slowLoad_, &QTimer::timeout, this, [this] {
    // The bar is a sibling of the stacked widgets, outside the layout, so it must be raised to be
    // seen over them.
    loadingBar_->raise();
    loadingBar_->show();
  });
  // The connections are to the page set at this moment; a page set on the browser later would not
  // be followed.
  QWebEnginePage* page = browser_->page();
  connect(page, &QWebEnginePage::loadProgress, loadingBar_, &QProgressBar::setValue);
  connect(page, &QWebEnginePage::loadingChanged, this, &LauncherView::onLoadingChanged);
  connect(unreachable_, &UnreachablePage::retryRequested, this, &LauncherView::retry);
}

bool LauncherView::showsUnreachablePage() const { return stack_->currentWidget() == unreachable_; }

// False as well while the window itself is hidden, since isVisible depends on the ancestors.
bool LauncherView::showsLoadingBar() const { return loadingBar_->isVisible(); }

void LauncherView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the bar, so its width is renewed here at each resize.
  loadingBar_->setGeometry(0, 0, width(), kLoadingBarHeight);
}

void LauncherView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
    loadingBar_->setValue(0);
    // Starting again restarts the wait: with starts at 0 and 300 ms and no end between, the bar
    // appears at 700 ms.
    slowLoad_.start();
    return;
  }
  slowLoad_.stop();
  loadingBar_->hide();
  if (IsUnreachable(info)) {
    VtLogFormat(QStringLiteral("Page not reached: %s: %s"), info.url().toString(),
                info.errorString());
    failedUrl_ = info.url();
    stack_->setCurrentWidget(unreachable_);
  } else {
    // Stopped loads come here too, not just successful ones.
    stack_->setCurrentWidget(browser_);
  }
}

// Meant for use after a failure: failedUrl_ is empty before the first one, and a later success
// does not clear it.
void LauncherView::retry() {
  stack_->setCurrentWidget(browser_);
  browser_->load(failedUrl_);
}

}  // namespace vintra

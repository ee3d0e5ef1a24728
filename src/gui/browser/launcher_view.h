#pragma once

#include <QTimer>
#include <QUrl>
#include <QWidget>

class QProgressBar;
class QStackedLayout;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace vintra {

class UnreachablePage;

// The launcher's client area: the browser with its pages; a thin bar over its top edge while a
// page takes more than a moment to load, so the window is never just blank; and, when a page
// cannot be reached at all, our own page with a retry that asks for the failed page again.
class LauncherView : public QWidget {
  Q_OBJECT

 public:
  // Takes the browser, whose page must already be set.
  explicit LauncherView(QWebEngineView* browser, QWidget* parent = nullptr);

  bool showsUnreachablePage() const;
  bool showsLoadingBar() const;
  UnreachablePage* unreachablePage() const { return unreachable_; }
  // Asks for the page that could not be reached again.
  void retry();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onLoadingChanged(const QWebEngineLoadingInfo& info);

  QWebEngineView* browser_;
  UnreachablePage* unreachable_;
  QStackedLayout* stack_;
  QProgressBar* loadingBar_;
  QTimer slowLoad_;
  QUrl failedUrl_;
};

}  // namespace vintra

#pragma once

#include <QWidget>

class QPushButton;

namespace vintra {

// What the launcher shows instead of the browser's own error page when a page of the service
// cannot be reached: a short Vietnamese explanation in the pages' style and a button that asks
// for the failed page again.
class UnreachablePage : public QWidget {
  Q_OBJECT

 public:
  explicit UnreachablePage(QWidget* parent = nullptr);

  QPushButton* retryButton() const { return retry_; }

 Q_SIGNALS:
  void retryRequested();

 private:
  QPushButton* retry_;
};

}  // namespace vintra

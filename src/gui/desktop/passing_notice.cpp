/*
 * Shows a label as a direct child of the given widget and lets a timer delete it.
 */
#include "gui/desktop/passing_notice.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace vintra {

namespace {

constexpr int kShownMs = 3000;
constexpr int kMargin = 8;

}  // namespace

void ShowPassingNotice(QWidget& over, const QString& text) {
  const QString name = QStringLiteral("passingNotice");
  // The label is its own timer's context, so deleting it also cancels the old timeout, which
  // cannot cut the new notice short. With none showing, this deletes null, which does nothing.
  delete over.findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
  auto* notice = new QLabel(text, &over);
  notice->setObjectName(name);
  notice->setFocusPolicy(Qt::NoFocus);
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setStyleSheet(
      QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; padding: 6px 10px; "
                     "border-radius: 4px; }"));
  notice->adjustSize();
  // Needs the height set by adjustSize: a notice 30 high over a widget 600 high lands at y = 562.
  notice->move(kMargin, over.height() - notice->height() - kMargin);
  notice->show();
  notice->raise();
  QTimer::singleShot(kShownMs, notice, &QObject::deleteLater);
}

}  // namespace vintra

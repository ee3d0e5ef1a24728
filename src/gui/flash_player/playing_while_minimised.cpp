#include "gui/flash_player/playing_while_minimised.h"

#include <QChildEvent>
#include <QEvent>
#include <QWebEngineView>
#include <QWidget>

namespace vintra {
namespace {

// Swallows the hide events of minimising (sent by the window system, so spontaneous) for the view
// and each widget inside it, the engine's drawing surface included, also one made later.
class MinimiseHideFilter final : public QObject {
 public:
  explicit MinimiseHideFilter(QWebEngineView& view) : QObject(&view), view_(view) { Watch(view); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) Watch(*static_cast<QWidget*>(child));
    }
    return event->type() == QEvent::Hide && event->spontaneous() && view_.window()->isMinimized() &&
           watched->isWidgetType();
  }

 private:
  void Watch(QWidget& widget) {
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(*child);
  }

  QWebEngineView& view_;
};

}  // namespace

void KeepPlayingWhileMinimised(QWebEngineView& view) { new MinimiseHideFilter(view); }

}  // namespace vintra

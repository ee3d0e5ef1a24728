/*
 * Places a window beside another by their outer frames, within the screen area that panels leave
 * free.
 */
#include "gui/desktop/window_beside.h"

#include <QScreen>
#include <QWidget>

#include "base/beside_position.h"

namespace vintra {

void PlaceWindowBeside(QWidget& window, const QWidget& anchor) {
  const QWidget& anchorWindow = *anchor.window();
  const QScreen* screen = anchorWindow.screen();
  if (screen == nullptr) return;
  // A window of 400x300 beside an anchor whose frame adds 10x30 counts as 410x330.
  const QSize frame = window.size() + anchorWindow.frameGeometry().size() - anchorWindow.size();
  window.move(PositionBeside(anchorWindow.frameGeometry(), frame, screen->availableGeometry()));
}

}  // namespace vintra

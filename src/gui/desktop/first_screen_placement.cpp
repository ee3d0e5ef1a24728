/*
 * Centres a window on the first screen Qt lists, measured by that screen's full size rather than
 * the area panels leave free.
 */
#include "gui/desktop/first_screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "base/centred_position.h"

namespace vintra {

void CentreOnFirstScreen(QWidget& window) {
  if (const QList<QScreen*> screens = QGuiApplication::screens(); !screens.isEmpty()) {
    window.move(CentredPosition(screens.first()->geometry().size(), window.size()));
  }
}

}  // namespace vintra

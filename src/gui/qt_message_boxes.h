#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ports/message_box.h"

namespace vintra {

// Message and confirmation boxes as Qt dialogs. `informationOwner` picks, at the moment a box
// shows, the window that owns information boxes (null: no owner).
class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(std::function<QWidget*()> informationOwner);

  void showPlain(const QString& text) override;
  void showInformation(const QString& text, const QString& caption) override;
  bool confirm(const QString& text) override;

 private:
  std::function<QWidget*()> informationOwner_;
};

}  // namespace vintra

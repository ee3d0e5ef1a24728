#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ports/message_box.h"

namespace vintra {

// Message and confirmation boxes as Qt dialogs. `informationOwner` finds, at the moment a box
// shows, the window of each kind of owner (null: no owner).
class QtMessageBoxes final : public MessageBoxes {
 public:
  using OwnerWindow = std::function<QWidget*(BoxOwner)>;

  explicit QtMessageBoxes(OwnerWindow informationOwner);

  void showPlain(const QString& text) override;
  void showInformation(const QString& text, const QString& caption, BoxOwner owner) override;
  bool confirm(const QString& text) override;

 private:
  OwnerWindow informationOwner_;
};

}  // namespace vintra

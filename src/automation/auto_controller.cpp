#include "automation/auto_controller.h"

namespace vintra {

TAutoController& TAutoController::Instance() {
  static TAutoController controller;
  return controller;
}

void TAutoController::SetCommand(const QString& value) {
  command_ = ParseAutoCommand(value);
  Speed = 0.4;
}

}  // namespace vintra

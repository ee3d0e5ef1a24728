#pragma once

#include "automation/auto_command.h"

namespace vintra {

// The unattended start of the process: the command of the -auto switch, empty without it. The
// game window reads the bag password and the note from here. UI thread only.
class TAutoController {
 public:
  static TAutoController& Instance();

  // Takes the switch value (ParseAutoCommand; its errors are raised) and sets Speed to 0.4.
  void SetCommand(const QString& value);

  const QString& BagPwd() const { return command_.BagPwd; }
  const QString& Note() const { return command_.Note; }
  const AutoCommand& Command() const { return command_; }
  double Speed = 1.0;

 private:
  AutoCommand command_;
};

}  // namespace vintra

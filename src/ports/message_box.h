#pragma once

#include <QString>
#include <memory>

namespace vintra {

// The window an information box belongs to.
enum class BoxOwner {
  MostFitting,  // the game window on screen, else the launcher on screen, else the main window
  Launcher,     // the launcher window, else the main window
};

// The message and confirmation boxes Vintra shows. The program installs the Qt implementation;
// tests install a fake that records the texts and answers questions. Every call blocks until
// the user has answered; call on the UI thread.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A plain box (no icon, the application's title, one OK button) centred on the screen.
  virtual void showPlain(const QString& text) = 0;
  // A system-modal information box with the caption given, owned by the window `owner` names.
  virtual void showInformation(const QString& text, const QString& caption, BoxOwner owner) = 0;
  // A Yes/No question centred on the screen; true for Yes.
  virtual bool confirm(const QString& text) = 0;
};

// The boxes the process uses. Until one is installed, boxes are only logged and questions
// answered No, so code without a screen never blocks.
MessageBoxes& messageBoxes();

// Replaces the process's boxes; returns the previous ones. Null installs the logging default.
// Swap only while no other thread uses them.
std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes);

}  // namespace vintra

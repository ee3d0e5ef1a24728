#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

#include "gui/desktop/child_window_owner.h"
#include "ports/message_box.h"

class QWebEngineProfile;

namespace vintra {

class TToolMain;

// The master form: the splash while start-up runs, then hidden for the rest of the process. It
// counts the open child windows (the launcher's shows, the game windows' creations, minus their
// closings) and ends the process when none is left; it is the process's handler of unhandled
// exceptions; NotiAndQuit is the one way to end the process with a message.
class TMasterForm : public QWidget, public ChildWindowOwner {
  Q_OBJECT

 public:
  // How the process ends (the program quits its event loop with the code; tests record it).
  using EndProcess = std::function<void(int exitCode)>;

  // `profile` is the browser profile the launcher's pages use.
  explicit TMasterForm(QWebEngineProfile* profile, EndProcess endProcess = QuitEventLoop);
  ~TMasterForm() override;

  int FormCount() const { return formCount_; }
  const QString& Version() const { return version_; }
  // The launcher window once start-up has opened it, else null.
  TToolMain* ToolMain() const;

  QWidget& ownerWidget() override { return *this; }
  void OnChildCreate() override;
  void OnChildClose() override;
  // Stops the current game window's game, shows the content in an information box captioned
  // "Vintra 2022", then ends the process with the exit code.
  void NotiAndQuit(const QString& content, int exitCode = 0);
  // Stops the current game window's game, logs the error ("Unhandled Error in ...") and ends the
  // process with MsgUnexpectedError; an unattended run (-auto) ends with the exit code
  // AutoExitCode::UnexpectedError, and without the box when its note is "autoout".
  void OnAppException(const QObject* sender, const std::exception_ptr& error);

  // The window that owns NotiAndQuit's box: the current game window when it is showing, else the
  // launcher when it is showing, else this form.
  QWidget* NoticeOwnerWindow();
  // The window that owns an information box of that kind of owner: for the launcher, the
  // launcher window while it exists (once opened), else this form.
  QWidget* InformationOwnerWindow(BoxOwner owner);

  static void QuitEventLoop(int exitCode);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The start-up sequence, on the first show.
  void OnFormShow();
  // Makes the launcher out of sight, unless it is made already.
  void PrepareLauncher();
  void OpenLauncher();

  QWebEngineProfile* profile_;
  EndProcess endProcess_;
  int formCount_ = 0;
  QString version_;
  bool shownOnce_ = false;
  QPointer<TToolMain> preparedLauncher_;
  QPointer<TToolMain> toolMain_;
};

}  // namespace vintra

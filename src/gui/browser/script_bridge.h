#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "script/script_dispatcher.h"

class QWebEnginePage;

namespace vintra {

class PageTrust;

// Lets pages call the script objects of a script table. Attached pages get, before their own
// scripts run, one global per object; every call goes through their page's channel object, which
// takes it on the UI thread and hands it to the bridge's own thread. There the call is checked
// against the table and handed to its row's handler; mismatched calls and rows without a handler
// are logged and dropped.
//   ScriptBridge bridge(
//       LauncherScriptTable(mainApp, loginZingApp, autoCloneApp, serverApp, bossApp));
//   bridge.attach(page, &trust);
// Make and use it on the UI thread. Handlers run on the bridge thread. Delete the bridge after its
// pages.
class ScriptBridge : public QObject {
  Q_OBJECT

 public:
  explicit ScriptBridge(ScriptTable table, QObject* parent = nullptr);
  ~ScriptBridge() override;

  // Gives the page the globals on every load from now on, and a channel of its own they call
  // through. With `trust` (which must outlive the page's calls), a call is taken only when it
  // arrives while `trust` trusts the page; the others are logged and dropped. The globals hold
  // back a document's calls until its load has been decided, so the calls a trusted page makes
  // while it loads arrive once it is trusted. Without `trust` every call is taken at once.
  void attach(QWebEnginePage* page, const PageTrust* trust = nullptr);

  // The thread on which handlers run.
  QThread* bridgeThread() { return &thread_; }

 private:
  ScriptDispatcher dispatcher_;
  QThread thread_;
  // Lives on the bridge thread: calls queued to it run there, in the order they were taken.
  std::unique_ptr<QObject> threadContext_;
  QString bootstrap_;
};

}  // namespace vintra

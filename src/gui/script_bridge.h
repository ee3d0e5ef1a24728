#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "launcher/script_dispatcher.h"

class QUrl;
class QWebChannel;
class QWebEnginePage;

namespace vintra {

class ScriptChannelObject;

// Lets pages call the script objects of a script table. Attached pages get, before their own
// scripts run, one global per object; every call goes through one channel object whose
// invoke(object, method, arguments) runs on the bridge's own thread, never the UI thread. There the
// call is checked against the table and handed to its row's handler; mismatched calls and rows
// without a handler are logged and dropped.
//   ScriptBridge bridge(LauncherScriptTable(mainApp, loginZingApp));
//   bridge.attach(page);
// Make and use it on the UI thread. Handlers run on the bridge thread. Delete the bridge after its
// pages.
class ScriptBridge : public QObject {
  Q_OBJECT

 public:
  explicit ScriptBridge(ScriptTable table, QObject* parent = nullptr);
  ~ScriptBridge() override;

  // Gives the page the globals on every load from now on, and the channel they call through.
  // With `trusted`, calls are taken only while the page's address passes it; the others are
  // logged and dropped.
  void attach(QWebEnginePage* page, std::function<bool(const QUrl&)> trusted = {});

  // The thread on which handlers run.
  QThread* bridgeThread() { return &thread_; }

 private:
  ScriptDispatcher dispatcher_;
  std::atomic<bool> pageTrusted_ = true;
  QThread thread_;
  std::unique_ptr<ScriptChannelObject> channelObject_;
  QWebChannel* channel_;
  QString bootstrap_;
};

}  // namespace vintra

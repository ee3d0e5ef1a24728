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

// Lets pages call Vintra's five script objects (mainApp, loginZingApp, autoCloneApp, serverApp,
// bossApp). Attached pages get, before their own scripts run, the five globals; every call goes
// through one channel object whose invoke(object, method, arguments) runs on the bridge's own
// thread, never the UI thread. There the call is checked against the script object table and
// handed to the object's handler; mismatched calls and objects without a handler are logged and
// dropped.
//   ScriptBridge bridge(window);
//   bridge.setHandler("mainApp", [&main](const ScriptCall& call) { main.Call(call); });
//   bridge.attach(page);
// Make and use it on the UI thread. Handlers run on the bridge thread; they may be set at any
// time. Delete the bridge after its pages.
class ScriptBridge : public QObject {
  Q_OBJECT

 public:
  explicit ScriptBridge(QObject* parent = nullptr);
  ~ScriptBridge() override;

  // Sets the handler of a script object (see ScriptDispatcher::setHandler).
  void setHandler(const QString& object, ScriptHandler handler);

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

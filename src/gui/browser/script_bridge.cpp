#include "gui/browser/script_bridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "base/error.h"
#include "base/log.h"
#include "gui/browser/page_trust.h"

// The bootstrap script sits in a resource of this static library; it has to be registered by
// hand (outside any namespace) before it can be read.
static void RegisterBridgeResources() { Q_INIT_RESOURCE(script_bridge); }

namespace vintra {

// The one object a page reaches through its channel. It lives on the UI thread, where the page's
// trust is followed, so each call is judged by the trust at the moment it arrives; a call taken is
// queued to the bridge thread, where calls run in the order the page made them. The channel's own
// argument conversion is lax, which is why the only parameter that carries page data is a JSON
// array that the dispatcher checks.
class ScriptChannelObject : public QObject {
  Q_OBJECT
  // Whether the page's load has been decided. The globals send the calls they hold once it is;
  // a change to true is announced, a change to false reaches only the next document (which reads
  // the value when its channel starts), since the document that loses it is being replaced.
  Q_PROPERTY(bool pageSettled READ pageSettled NOTIFY pageSettledChanged)

 public:
  ScriptChannelObject(const ScriptDispatcher& dispatcher, QObject& bridgeThreadContext,
                      const PageTrust* trust, QObject* parent)
      : QObject(parent),
        dispatcher_(dispatcher),
        bridgeThreadContext_(bridgeThreadContext),
        trust_(trust) {
    if (trust_ != nullptr) {
      connect(trust_, &PageTrust::decided, this, &ScriptChannelObject::pageSettledChanged);
    }
  }

  bool pageSettled() const { return trust_ == nullptr || trust_->isDecided(); }

 Q_SIGNALS:
  void pageSettledChanged();

 public Q_SLOTS:
  void invoke(const QString& object, const QString& method, const QJsonArray& arguments) {
    if (trust_ != nullptr && !trust_->isTrusted()) {
      const QString refusal =
          trust_->isDecided()
              ? QStringLiteral("Script call refused, the page is not the service's: %1.%2")
              : QStringLiteral("Script call refused, the page is still loading: %1.%2");
      VtLog(refusal.arg(object, method));
      return;
    }
    const ScriptDispatcher* dispatcher = &dispatcher_;
    QMetaObject::invokeMethod(
        &bridgeThreadContext_,
        [dispatcher, object, method, arguments] {
          dispatcher->dispatch(object, method, arguments);
        },
        Qt::QueuedConnection);
  }

 private:
  const ScriptDispatcher& dispatcher_;
  QObject& bridgeThreadContext_;
  const PageTrust* trust_;
};

namespace {

// A script the program carries among its resources is missing: the build left it out.
class ScriptBridgeError : public Error {
 public:
  explicit ScriptBridgeError(const QString& message) : Error("ScriptBridgeError", message) {}
};

QString ResourceText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ScriptBridgeError(QStringLiteral("The resource %1 is missing").arg(path));
  }
  return QString::fromUtf8(file.readAll());
}

// [["mainApp", ["loginGunny", ...]], ...] in table order, for the bootstrap script.
QString ScriptObjectsJson(const ScriptTable& table) {
  QJsonArray objects;
  for (const ScriptObjectMethods& object : ScriptObjectsOf(table)) {
    objects.append(QJsonArray{object.object, QJsonArray::fromStringList(object.methods)});
  }
  return QString::fromUtf8(QJsonDocument(objects).toJson(QJsonDocument::Compact));
}

QString BootstrapScript(const ScriptTable& table) {
  RegisterBridgeResources();
  QString script = ResourceText(QStringLiteral(":/vintra/script_bridge_bootstrap.js"));
  script.replace(QStringLiteral("/*@SCRIPT_OBJECTS@*/"), ScriptObjectsJson(table));
  script.replace(QStringLiteral("/*@QWEBCHANNEL_JS@*/"),
                 ResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")));
  return script;
}

}  // namespace

ScriptBridge::ScriptBridge(ScriptTable table, QObject* parent)
    : QObject(parent),
      dispatcher_(std::move(table)),
      threadContext_(std::make_unique<QObject>()),
      bootstrap_(BootstrapScript(dispatcher_.table())) {
  thread_.setObjectName(QStringLiteral("script-bridge"));
  threadContext_->moveToThread(&thread_);
  thread_.start();
}

// Calls still queued are dropped with the thread's event loop; the context object is deleted
// after that, when no thread runs it any more.
ScriptBridge::~ScriptBridge() {
  thread_.quit();
  thread_.wait();
}

void ScriptBridge::attach(QWebEnginePage* page, const PageTrust* trust) {
  auto* channel = new QWebChannel(page);
  channel->registerObject(QStringLiteral("scriptBridge"),
                          new ScriptChannelObject(dispatcher_, *threadContext_, trust, channel));
  QWebEngineScript script;
  script.setName(QStringLiteral("vintra-script-objects"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(bootstrap_);
  page->scripts().insert(script);
  page->setWebChannel(channel, QWebEngineScript::MainWorld);
}

}  // namespace vintra

#include "script_bridge.moc"

#include "gui/script_bridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "base/error.h"
#include "base/log.h"

// The bootstrap script sits in a resource of this static library; it has to be registered by
// hand (outside any namespace) before it can be read.
static void RegisterBridgeResources() { Q_INIT_RESOURCE(script_bridge); }

namespace vintra {

// The one object pages reach through the channel. It lives on the bridge thread; a void slot of an
// object on another thread is queued there by the channel, so each call runs on that thread in the
// order the pages made them. The channel's own argument conversion is lax, which is why the only
// parameter that carries page data is a JSON array that the dispatcher checks.
class ScriptChannelObject : public QObject {
  Q_OBJECT

 public:
  ScriptChannelObject(const ScriptDispatcher& dispatcher, const std::atomic<bool>& pageTrusted)
      : dispatcher_(dispatcher), pageTrusted_(pageTrusted) {}

 public Q_SLOTS:
  void invoke(const QString& object, const QString& method, const QJsonArray& arguments) {
    if (!pageTrusted_) {
      VtLog(QStringLiteral("Script call refused, the page is not the service's: %1.%2")
                .arg(object, method));
      return;
    }
    dispatcher_.dispatch(object, method, arguments);
  }

 private:
  const ScriptDispatcher& dispatcher_;
  const std::atomic<bool>& pageTrusted_;
};

namespace {

QString ResourceText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Error("ScriptBridgeError", QStringLiteral("The resource %1 is missing").arg(path));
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
      channelObject_(std::make_unique<ScriptChannelObject>(dispatcher_, pageTrusted_)),
      channel_(new QWebChannel(this)),
      bootstrap_(BootstrapScript(dispatcher_.table())) {
  thread_.setObjectName(QStringLiteral("script-bridge"));
  channelObject_->moveToThread(&thread_);
  thread_.start();
  channel_->registerObject(QStringLiteral("scriptBridge"), channelObject_.get());
}

// The channel lets go of the object first, then the thread ends; the object is deleted after
// that, when no thread runs it any more.
ScriptBridge::~ScriptBridge() {
  channel_->deregisterObject(channelObject_.get());
  thread_.quit();
  thread_.wait();
}

void ScriptBridge::attach(QWebEnginePage* page, std::function<bool(const QUrl&)> trusted) {
  if (trusted) {
    pageTrusted_ = trusted(page->url());
    connect(page, &QWebEnginePage::urlChanged, this,
            [this, trusted](const QUrl& url) { pageTrusted_ = trusted(url); });
  }
  QWebEngineScript script;
  script.setName(QStringLiteral("vintra-script-objects"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(bootstrap_);
  page->scripts().insert(script);
  page->setWebChannel(channel_, QWebEngineScript::MainWorld);
}

}  // namespace vintra

#include "script_bridge.moc"

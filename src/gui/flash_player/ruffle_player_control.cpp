/*
 * Plays a movie by turning each operation of the control into a JavaScript call on the page's
 * `vintraPlayer` object. The calls go through one queue, waitingScripts_, which empties only once
 * the page has loaded and no movie is waiting for its network. The setters mostly just store their
 * value: LoadMovie reads the stored settings, so they must be set before it. Script calls from the
 * movie come back through the page's flashCall signal to the handler given to SetOnFlashCall.
 */
#include "gui/flash_player/ruffle_player_control.h"

#include <QJsonDocument>
#include <QWebEngineView>
#include <QWidget>
#include <utility>

#include "base/error.h"
#include "base/settings.h"
#include "codec/flash_packet.h"
#include "game/movie_home.h"
#include "game/socket_targets.h"
#include "gui/flash_player/flash_player_page.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/movie_network.h"
#include "gui/flash_player/playing_while_minimised.h"

namespace vintra {
namespace {

// A JSON value as JavaScript source text.
QString ScriptLiteral(const QJsonValue& value) {
  // A JSON document holds an array or an object at its top, not a bare value, so the value travels
  // in a one-element array and the two brackets are cut off again: the text high becomes ["high"],
  // then "high" with its quotes.
  const QJsonArray wrapped{value};
  const QString text = QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact));
  return text.mid(1, text.size() - 2);
}

// Builds one statement: setQuality with the argument high gives vintraPlayer.setQuality("high");
// and an array argument stays one argument. Both places are filled in a single pass, so a "%1"
// inside an argument's text is left as it is.
QString Call(const QString& function, const QJsonArray& arguments) {
  QStringList texts;
  for (const QJsonValue& argument : arguments) texts.append(ScriptLiteral(argument));
  return QStringLiteral("vintraPlayer.%1(%2);").arg(function, texts.join(QLatin1Char(',')));
}

// Throws for a null owner as well as for one that is no widget. It runs before the constructor
// releases the page, so the page is still freed when it throws.
QWidget* OwnerWidget(QObject* owner) {
  auto* widget = qobject_cast<QWidget*>(owner);
  if (widget == nullptr) throw PlayerError(QStringLiteral("A Flash player needs a window to be shown in"));
  return widget;
}

}  // namespace

RufflePlayerControl::RufflePlayerControl(std::unique_ptr<FlashPlayerPage> page,
                                         FlashPlayerScheme& scheme,
                                         const QStringList& hostFunctions, QObject* owner)
    : scheme_(scheme), view_(new QWebEngineView(OwnerWidget(owner))), page_(page.release()) {
  // The view owns the page from here on, and deleting the view deletes both.
  page_->setParent(view_);
  KeepPlayingWhileMinimised(*view_);
  // Only the player's own right-click menu shows, never the browser's.
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  view_->setPage(page_);
  // The handler is looked up at each call, so it may be set or replaced after construction; calls
  // that come while there is none are dropped. The view is the context object, so the connection
  // ends with it.
  QObject::connect(page_, &FlashPlayerPage::flashCall, view_, [this](const QString& request) {
    if (onFlashCall_) onFlashCall_(request);
  });
  // Held as a single JSON value, so that the page function gets one argument, the list of names,
  // and not one argument per name.
  const QJsonValue names = QJsonArray::fromStringList(hostFunctions);
  // First in the queue, so the names are known to the page before any movie loads.
  RunOnPage(Call(QStringLiteral("exposeHostFunctions"), {names}));
  // A page that was kept ready may have loaded before this control took it, and its signal would
  // then not come again.
  if (page_->IsPlayerPageLoaded()) {
    OnPageLoaded();
  } else {
    QObject::connect(page_, &FlashPlayerPage::playerPageLoaded, view_, [this] { OnPageLoaded(); });
  }
  view_->show();
}

RufflePlayerControl::~RufflePlayerControl() {
  // The view goes before the network, so the page is gone by the time the network it used is
  // destroyed. If the owner widget has already deleted the view, view_ is null and the delete does
  // nothing.
  if (!movieUrl_.isEmpty()) scheme_.Withdraw(movieUrl_);
  delete view_;
  network_.reset();
}

void RufflePlayerControl::OnPageLoaded() {
  pageLoaded_ = true;
  RunWaitingScripts();
}

// Both gates must be open. Whichever opens last, in OnPageLoaded or in LoadMovie's callback, sends
// the whole queue in order.
void RufflePlayerControl::RunWaitingScripts() {
  if (!pageLoaded_ || networkPreparing_) return;
  for (const QString& script : std::exchange(waitingScripts_, {})) page_->runJavaScript(script);
}

// Even a script that could run at once passes through the queue, so it can't overtake earlier
// ones.
void RufflePlayerControl::RunOnPage(const QString& script) {
  waitingScripts_.append(script);
  RunWaitingScripts();
}

void RufflePlayerControl::SetBounds(const QRect& bounds) { view_->setGeometry(bounds); }

void RufflePlayerControl::SetAllowScriptAccess(const QString& access) {
  settings_.allowScriptAccess = access;
}

void RufflePlayerControl::SetWMode(const QString& mode) { settings_.wmode = mode; }

void RufflePlayerControl::SetMenu(bool shown) { settings_.menu = shown; }

void RufflePlayerControl::SetStandartMenu(bool standard) { settings_.standardMenu = standard; }

void RufflePlayerControl::SetFlashVars(const QString& flashVars) { settings_.flashVars = flashVars; }

void RufflePlayerControl::SetBGColor(const QString& colour) { settings_.backgroundColour = colour; }

void RufflePlayerControl::SetQuality(int quality) { SetQuality2(QualityName(quality)); }

void RufflePlayerControl::SetQuality2(const QString& quality) {
  const QString known = KnownQualityName(quality);
  if (known.isEmpty()) return;
  // Stored even with no movie loaded, so that the next one starts with it. An unknown name has
  // left the old quality in place.
  settings_.quality = known;
  if (!movieUrl_.isEmpty()) RunOnPage(Call(QStringLiteral("setQuality"), {known}));
}

void RufflePlayerControl::SetOnFlashCall(FlashCallHandler handler) {
  onFlashCall_ = std::move(handler);
}

void RufflePlayerControl::LoadMovie(int layer, const QByteArray& movie) {
  if (layer != 0) throw PlayerError(QStringLiteral("The Flash player has no layer %1").arg(layer));
  if (!movieUrl_.isEmpty()) scheme_.Withdraw(movieUrl_);
  movieUrl_ = scheme_.Publish(movie);
  // A copy of the settings as they are now: what the setters store while the network prepares is
  // for the next movie.
  const QJsonObject options = RuffleLoadOptions(settings_, movieUrl_);
  // The movie gets a network of its own; its sockets must be known before it starts.
  network_ = std::make_unique<MovieNetwork>(
      MovieHomeOf(settings_.flashVars),
      ParsePortRanges(Settings::instance().text(QStringLiteral("game.socketPorts"))),
      FlashPlayerScheme::Origin().toString(), nullptr);
  // Set before prepare is called, so that the callback's false can't be overwritten.
  networkPreparing_ = true;
  // Scripts added while the network prepares queue up behind this position. With
  // exposeHostFunctions waiting, the position is 1; a Play in the meantime also lands at index 1,
  // and inserting the load there gives exposeHostFunctions, load, play.
  const qsizetype loadPosition = waitingScripts_.size();  // after the work asked for before
  network_->prepare([this, options, loadPosition](const QJsonObject& sockets) {
    networkPreparing_ = false;
    waitingScripts_.insert(loadPosition, Call(QStringLiteral("load"), {options, sockets}));
    RunWaitingScripts();
  });
}

void RufflePlayerControl::Play() { RunOnPage(Call(QStringLiteral("play"), {})); }

void RufflePlayerControl::CallFunction(const QString& request) {
  const ExternalCall call = ReadInvokeRequest(request);
  RunOnPage(Call(QStringLiteral("call"), {call.name, call.arguments}));
}

}  // namespace vintra

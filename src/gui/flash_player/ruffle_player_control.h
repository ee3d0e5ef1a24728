#pragma once

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>
#include <memory>

#include "gui/flash_player/ruffle_load_options.h"
#include "ports/flash_player.h"

namespace vintra {

class FlashPlayerScheme;
class FlashPlayerPage;
class MovieNetwork;

// A Flash player control that plays its movie with Ruffle in a browser view of its own, placed in
// the owner widget. The view's page is the players' page of the player scheme; script calls the
// page forwards are taken only while it shows that page. The movie's network is its own
// (movie_network.h), at home on the host of its `config` start-up variable: a movie starts once the
// sockets that configuration names are known. Page work asked for before the page has loaded, or
// while the movie waits for its network, waits for them, in order. A quality set while a movie
// plays goes to that movie as well, through the player's own right-click menu (see the page).
class RufflePlayerControl final : public FlashPlayerControl {
 public:
  // Shows `page` (a players' page, loaded or loading, taken over) in a view placed in `owner`,
  // which must be a widget. `hostFunctions` are the names movies may call.
  RufflePlayerControl(std::unique_ptr<FlashPlayerPage> page, FlashPlayerScheme& scheme,
                      const QStringList& hostFunctions, QObject* owner);
  ~RufflePlayerControl() override;

  void SetBounds(const QRect& bounds) override;
  void SetAllowScriptAccess(const QString& access) override;
  void SetWMode(const QString& mode) override;
  void SetMenu(bool shown) override;
  void SetStandartMenu(bool standard) override;
  void SetFlashVars(const QString& flashVars) override;
  void SetBGColor(const QString& colour) override;
  void SetQuality(int quality) override;
  void SetQuality2(const QString& quality) override;
  void SetOnFlashCall(FlashCallHandler handler) override;
  void LoadMovie(int layer, const QByteArray& movie) override;
  void Play() override;
  void CallFunction(const QString& request) override;

  // The view the movie plays in.
  QWebEngineView* view() const { return view_; }

 private:
  void RunOnPage(const QString& script);
  void OnPageLoaded();
  void RunWaitingScripts();

  FlashPlayerScheme& scheme_;
  QPointer<QWebEngineView> view_;
  FlashPlayerPage* page_ = nullptr;
  FlashPlayerSettings settings_;
  FlashCallHandler onFlashCall_;
  QUrl movieUrl_;
  std::unique_ptr<MovieNetwork> network_;
  bool pageLoaded_ = false;
  bool networkPreparing_ = false;
  QStringList waitingScripts_;
};

}  // namespace vintra

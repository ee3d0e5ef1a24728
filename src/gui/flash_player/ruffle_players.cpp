/*
 * Hands out player controls that share one web profile and one scheme handler, and keeps a spare
 * page for the next control when asked to. SetPlayerCode must come before CreateControl.
 * CreateControl takes the spare page or makes a new one, and PrepareWhenDue makes the next spare
 * once the taken page reports a first call or is destroyed.
 */
#include "gui/flash_player/ruffle_players.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineProfile>

#include "base/error.h"
#include "base/settings.h"
#include "gui/flash_player/flash_player_page.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/ruffle_player_control.h"

namespace vintra {

RufflePlayers::RufflePlayers(QStringList hostFunctions)
    : hostFunctions_(std::move(hostFunctions)), profile_(std::make_unique<QWebEngineProfile>()) {}

RufflePlayers::~RufflePlayers() = default;

void RufflePlayers::SetPlayerCode(const QString& folder) {
  if (scheme_ != nullptr) throw PlayerError(QStringLiteral("The Flash player code is set once per process"));
  scheme_ = new FlashPlayerScheme(folder, profile_.get());
  profile_->installUrlSchemeHandler(FlashPlayerScheme::Origin().scheme().toUtf8(), scheme_);
}

std::unique_ptr<FlashPlayerControl> RufflePlayers::CreateControl(QObject* owner) {
  if (scheme_ == nullptr) throw PlayerError(QStringLiteral("The Flash player code is not set"));
  std::unique_ptr<FlashPlayerPage> page =
      readyPage_ ? std::move(readyPage_) : std::make_unique<FlashPlayerPage>(profile_.get(), nullptr);
  starting_ = page.get();
  // Compares the page first: if another control has taken a page since, starting_ refers to that
  // one and must stay set.
  const auto started = [this, page = page.get()] {
    if (starting_ == page) starting_ = nullptr;
    PrepareWhenDue();
  };
  QObject::connect(page.get(), &FlashPlayerPage::flashCall, page.get(), started,
                   Qt::SingleShotConnection);
  // Covers a page that ends without having called the host. The connection has no context object,
  // so this object must outlive the pages it gave out.
  QObject::connect(page.get(), &QObject::destroyed, started);
  return std::make_unique<RufflePlayerControl>(std::move(page), *scheme_, hostFunctions_, owner);
}

void RufflePlayers::KeepPlayerReady(bool ready) {
  readyWanted_ = ready;
  if (!ready) {
    readyPage_.reset();
    return;
  }
  PrepareWhenDue();
}

void RufflePlayers::PrepareWhenDue() {
  // Without player code only the wish is recorded.
  if (!readyWanted_ || readyPage_ || starting_ || scheme_ == nullptr) return;
  readyPage_ = std::make_unique<FlashPlayerPage>(profile_.get(), nullptr);
}

QString PlayerCodeFolder() {
  const QString configured = Settings::instance().text(QStringLiteral("player.codeFolder"));
  if (!configured.isEmpty()) return configured;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("flash-player"));
}

}  // namespace vintra

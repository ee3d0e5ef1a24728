#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "automation/auto_play_windows.h"
#include "game/auto_running.h"
#include "login/login_values.h"

namespace vintra {

// Windows for unattended play in tests: every operation recorded in order as one text, and the
// result handlers of every game window "opened", so a test can play its results. A game window
// records the login values and autoRunning it would have read:
//   "ShowLauncher()", "OpenAutoGame(autoout) Player01@10 key K auto 1" (prefix, ZingUsername,
//   ZingServerId, ZingGameKey, autoRunning; "OpenAutoGame() ..." without a prefix),
//   "CloseAutoGame(1)" (the window's number), "script: logResult(\"a\", \"1\", true);".
// What a clone run says of itself (CloneRunGoing) is kept apart, in runGoing().
class RecordingAutoPlayWindows : public AutoPlayWindows {
 public:
  void ShowLauncher() override { calls_.append(QStringLiteral("ShowLauncher()")); }
  void CloseLauncher() override { calls_.append(QStringLiteral("CloseLauncher()")); }
  QString LauncherCaption() const override { return QStringLiteral("Vintra 2022"); }
  void RunLauncherScript(const QString& script) override {
    calls_.append(QStringLiteral("script: ") + script);
  }
  // The windows are numbered from 1 in the order they open.
  AutoGameNumber OpenAutoGame(AutoResultHandlers results,
                              const std::optional<QString>& captionPrefix) override {
    calls_.append(QStringLiteral("OpenAutoGame(%1) %2@%3 key %4 auto %5")
                      .arg(captionPrefix.value_or(QString()), ZingUsername, ZingServerId,
                           ZingGameKey, QString::number(autoRunning.load())));
    games_.push_back(std::move(results));
    return games_.size();
  }
  // Like the real window, a closed game says so.
  void CloseAutoGame(AutoGameNumber game, std::function<void()> closed) override {
    calls_.append(QStringLiteral("CloseAutoGame(%1)").arg(game));
    if (game >= 1 && game <= games_.size() && games_[game - 1].onClosed) {
      games_[game - 1].onClosed();
    }
    closed();
  }
  void CloneRunGoing(bool going) override { runGoing_.push_back(going); }

  const QStringList& calls() const { return calls_; }
  // The scripts run in the launcher's page, in order.
  QStringList scripts() const {
    QStringList scripts;
    for (const QString& call : calls_) {
      if (call.startsWith(QStringLiteral("script: "))) scripts.append(call.mid(8));
    }
    return scripts;
  }
  // The handlers of the game windows opened so far, in order.
  const std::vector<AutoResultHandlers>& games() const { return games_; }
  // Each CloneRunGoing told, in order.
  const std::vector<bool>& runGoing() const { return runGoing_; }

 private:
  QStringList calls_;
  std::vector<AutoResultHandlers> games_;
  std::vector<bool> runGoing_;
};

}  // namespace vintra

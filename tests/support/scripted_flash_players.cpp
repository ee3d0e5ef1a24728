/*
 * Test double for Flash player controls: each call on a control becomes one line of text in a
 * record that the control shares with the player factory. Window code owns the control, while the
 * test reads the record, so calls, movie and handler can still be examined after the control is
 * destroyed. Control also flows the other way, when a test raises a flash call through the stored
 * handler.
 */
#include "support/scripted_flash_players.h"

#include <gtest/gtest.h>

#include <QRect>

namespace vintra {
namespace {

class ScriptedPlayerControl final : public FlashPlayerControl {
 public:
  explicit ScriptedPlayerControl(std::shared_ptr<ScriptedPlayerRecord> record)
      : record_(std::move(record)) {}
  ~ScriptedPlayerControl() override { record_->deleted = true; }

  void SetBounds(const QRect& bounds) override {
    // Position then size: a 300 by 200 rectangle at (10, 20) records "SetBounds 10,20 300x200".
    Record(QStringLiteral("SetBounds %1,%2 %3x%4")
               .arg(bounds.left())
               .arg(bounds.top())
               .arg(bounds.width())
               .arg(bounds.height()));
  }
  void SetAllowScriptAccess(const QString& access) override {
    Record(QStringLiteral("SetAllowScriptAccess ") + access);
  }
  void SetWMode(const QString& mode) override { Record(QStringLiteral("SetWMode ") + mode); }
  void SetMenu(bool shown) override { Record(QStringLiteral("SetMenu ") + Flag(shown)); }
  void SetStandartMenu(bool standard) override {
    Record(QStringLiteral("SetStandartMenu ") + Flag(standard));
  }
  void SetFlashVars(const QString& flashVars) override {
    Record(QStringLiteral("SetFlashVars ") + flashVars);
  }
  void SetBGColor(const QString& colour) override { Record(QStringLiteral("SetBGColor ") + colour); }
  void SetQuality(int quality) override { Record(QStringLiteral("SetQuality %1").arg(quality)); }
  void SetQuality2(const QString& quality) override {
    Record(QStringLiteral("SetQuality2 ") + quality);
  }
  void SetOnFlashCall(FlashCallHandler handler) override {
    // The text must be chosen before the move below, since a moved-from handler no longer tells
    // whether one was attached. An empty handler detaches the previous one.
    Record(handler ? QStringLiteral("SetOnFlashCall attached") : QStringLiteral("SetOnFlashCall detached"));
    record_->onFlashCall = std::move(handler);
  }
  void LoadMovie(int layer, const QByteArray& movie) override {
    Record(QStringLiteral("LoadMovie %1").arg(layer));
    // The bytes stay out of the call text, which names just the layer; a later load replaces them.
    record_->movie = movie;
  }
  void Play() override { Record(QStringLiteral("Play")); }
  void CallFunction(const QString& request) override {
    Record(QStringLiteral("CallFunction ") + request);
  }

 private:
  static QString Flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
  void Record(const QString& call) { record_->calls.append(call); }

  std::shared_ptr<ScriptedPlayerRecord> record_;
};

}  // namespace

QStringList ScriptedPlayerRecord::functionCalls() const {
  const QString prefix = QStringLiteral("CallFunction ");
  QStringList requests;
  for (const QString& call : calls) {
    if (call.startsWith(prefix)) requests.append(call.mid(prefix.size()));
  }
  return requests;
}

bool ScriptedPlayerRecord::RaiseFlashCall(const QString& request) const {
  if (!onFlashCall) return false;
  // Runs the handler synchronously on the caller's thread, so its effects are visible on return.
  onFlashCall(request);
  return true;
}

std::unique_ptr<FlashPlayerControl> ScriptedFlashPlayers::CreateControl(QObject* owner) {
  auto record = std::make_shared<ScriptedPlayerRecord>();
  record->owner = owner;
  // The list takes its own reference before the control receives the other by move.
  controls.push_back(record);
  return std::make_unique<ScriptedPlayerControl>(std::move(record));
}

ScriptedPlayerRecord& ScopedFlashPlayers::lastControl() {
  // EXPECT_FALSE records a failure without leaving the function, so an empty list still needs an
  // object to refer to.
  static ScriptedPlayerRecord none;
  const auto& controls = players().controls;
  EXPECT_FALSE(controls.empty()) << "no Flash player control was made";
  return controls.empty() ? none : *controls.back();
}

}  // namespace vintra

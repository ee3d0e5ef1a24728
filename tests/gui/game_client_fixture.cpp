/*
 * Sets up and tears down the state that the game window tests share. The constructor fills in the
 * login values of a joined server and marks the resources as up to date; open then adds windows
 * one by one. The destructor first lets their work finish, then clears the process-wide callbacks,
 * current window and login.
 */
#include "game_client_fixture.h"

#include <QAction>
#include <QThreadPool>

#include "codec/flash_packet.h"
#include "login/login_values.h"
#include "support/game_movie_file.h"
#include "support/ui_events.h"
#include "support/zing_login_reset.h"

namespace vintra {

QString ToolEvent(const QString& envelope) {
  TFlashPacket packet = TFlashPacket::Create(QStringLiteral("_tool_client_msg"));
  packet.AddString(envelope);
  return packet.ToString();
}

GameClientFixture::GameClientFixture() {
  ZingUsername = QStringLiteral("player01");
  ZingCookies = QStringList{QStringLiteral("zsid=s1"), QStringLiteral("uin=42")};
  ZingServerId = QStringLiteral("12");
  ZingGameKey = QStringLiteral("K-12");
  resources_.IsLasted = true;
}

GameClientFixture::~GameClientFixture() {
  // What the windows started finishes inside the test that started it.
  settle();
  // The resource manager is one instance for the whole process, so a callback left here would
  // reach into windows of a test that is over.
  resources_.OnUpdated = nullptr;
  resources_.OnProgress = nullptr;
  resources_.IsLasted = true;
  SetCurrentGameClient(nullptr);
  ForgetZingLogin();
}

TGameClient& GameClientFixture::open() {
  windows_.push_back(new TGameClient(master_, resources_, [this] { ++serverSelectorShown_; }));
  return *windows_.back();
}

void GameClientFixture::writeMovie() { WriteGameMovie(kPlainMovie); }

void GameClientFixture::settle() {
  // A pool task may queue a step on this thread, and that step may start another task, so waiting
  // and event handling take turns three times.
  for (int round = 0; round < 3; ++round) {
    QThreadPool::globalInstance()->waitForDone();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
  }
}

QAction* GameClientFixture::menuItem(TGameClient& window, const QString& caption) {
  for (QAction* item : window.findChildren<QAction*>()) {
    if (item->text() == caption) return item;
  }
  ADD_FAILURE() << "no menu item " << caption.toStdString();
  return nullptr;
}

}  // namespace vintra

#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "app/master_form.h"
#include "gui/game_window/game_client_form.h"
#include "storage/resource_manager.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/scripted_flash_players.h"

class QAction;

namespace vintra {

// The bytes of the plain movie the fixture enciphers as the game movie.
inline const QByteArray kPlainMovie = QByteArrayLiteral("FWS plain movie bytes");

// The request a movie makes to send one tool event.
QString ToolEvent(const QString& envelope);

// Game windows over the scripted player, owned by a master form that records how the process
// would end, with the login values of a joined server (player01 on server 12).
class GameClientFixture : public testing::Test {
 protected:
  GameClientFixture();
  ~GameClientFixture() override;

  TGameClient& open();
  // Writes the plain movie enciphered where the game window reads it.
  static void writeMovie();
  // Lets the pool's reads and the steps they queue run.
  static void settle();
  // The window's menu item of that caption; the test fails without one.
  static QAction* menuItem(TGameClient& window, const QString& caption);

  ScopedOsServices os_;
  ScopedMessageBoxes boxes_;
  ScopedFlashPlayers players_;
  TResourceManager& resources_ = TResourceManager::Instance();
  std::vector<int> exitCodes_;
  TMasterForm master_{nullptr, [this](int code) { exitCodes_.push_back(code); }};
  std::vector<TGameClient*> windows_;  // owned by the master form
  int serverSelectorShown_ = 0;
};

}  // namespace vintra

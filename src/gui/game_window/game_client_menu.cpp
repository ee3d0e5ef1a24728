// The game window's menu, built from the core's table: the window only shows items, forwards
// clicks and carries out what the core decides.
#include <QActionGroup>
#include <QMenuBar>

#include "automation/auto_controller.h"
#include "game/world_boss_settings.h"
#include "gui/desktop/passing_notice.h"
#include "gui/game_window/flash_sale_form.h"
#include "gui/game_window/game_client_form.h"
#include "gui/game_window/game_screenshot.h"
#include "login/login_values.h"
#include "ports/message_box.h"
#include "ports/number_input.h"
#include "remote/remote_resource_manager.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"

namespace vintra {
namespace {

// Marks the items the tool module added, the only ones a remove update may destroy.
constexpr char kModuleItem[] = "vintraModuleItem";

}  // namespace

void TGameClient::BuildMenu(bool debugMode) {
  std::map<RadioGroup, QActionGroup*> radioGroups;
  for (const GameMenuRow& row : GameMenuRows()) {
    QAction* action = nullptr;
    if (row.parent == GameMenuItem::Bar) {
      action = row.submenu ? menuBar()->addMenu(row.caption)->menuAction()
                           : menuBar()->addAction(row.caption);
    } else {
      QMenu* parent = menuItems_.at(row.parent)->menu();
      action =
          row.submenu ? parent->addMenu(row.caption)->menuAction() : parent->addAction(row.caption);
    }
    menuItems_[row.item] = action;
    // The fixed items carry tag 0, which a dynamic item's update may name.
    action->setData(0);
    action->setVisible(row.revealedBy.isEmpty() && (!row.debugOnly || debugMode));
    action->setEnabled(!row.waitsForMovie && (!row.debugOnly || debugMode));
    if (!row.shortcut.isEmpty()) action->setShortcut(QKeySequence(row.shortcut));
    if (row.group != RadioGroup::None) {
      QActionGroup*& group = radioGroups[row.group];
      if (group == nullptr) group = new QActionGroup(this);
      action->setCheckable(true);
      group->addAction(action);
    }
    if (row.toggles) {
      action->setCheckable(true);
      action->setChecked(row.startsChecked);
    }
    if (row.submenu) continue;
    connect(action, &QAction::triggered, this,
            [this, item = row.item](bool checked) { OnMenuClick(item, checked); });
  }
  ShowMarks();
}

void TGameClient::OnMenuClick(GameMenuItem item, bool checked) {
  GameMenuStep step = menu_.Clicked(item, checked);
  if (step.question) step = AskNumber(item, *step.question);
  CarryOut(step);
  ShowMarks();
}

GameMenuStep TGameClient::AskNumber(GameMenuItem item, const NumberQuestion& question) {
  double entered = question.start;
  bool confirmed = false;
  Ask([&] {
    confirmed = numberInput().NumInputBox(this, question.title, question.prompt, question.minimum,
                                          question.maximum, question.step, entered);
  });
  return confirmed ? menu_.Answered(item, entered) : GameMenuStep{};
}

void TGameClient::CarryOut(const GameMenuStep& step) {
  if (step.event) Send(*step.event);
  switch (step.command) {
    case WindowCommand::None:
      break;
    case WindowCommand::ChangeQuality:
      ChangeGameQuality(step.quality);
      break;
    case WindowCommand::ChangeServer:
      ChangeServer();
      break;
    case WindowCommand::Screenshot:
      TakeScreenshot();
      break;
    case WindowCommand::OpenFlashSale:
      OpenFlashSale();
      break;
    case WindowCommand::CleanCaches:
      CleanCaches();
      break;
    case WindowCommand::CompactSize:
      MiniSize();
      break;
  }
}

// Radio items show the core's marks: checked and bold. A click's own check is put back to them.
void TGameClient::ShowMarks() {
  for (const GameMenuRow& row : GameMenuRows()) {
    if (row.group == RadioGroup::None) continue;
    QAction* action = menuItems_.at(row.item);
    const bool marked = menu_.IsMarked(row.item);
    QFont font = action->font();
    font.setBold(marked);
    action->setFont(font);
    action->setChecked(marked);
  }
}

void TGameClient::EnableMovieCommands() {
  for (const GameMenuRow& row : GameMenuRows()) {
    if (row.waitsForMovie) menuItems_.at(row.item)->setEnabled(true);
  }
}

void TGameClient::OnModuleLoaded(const QString& name) {
  const ModuleAnnouncement announced = menu_.Announced(name, TAutoController::Instance().BagPwd());
  for (const GameMenuItem item : announced.revealed) menuItems_.at(item)->setVisible(true);
  if (announced.event) Send(*announced.event);
  if (announced.loadBossConfig) LoadBossConfig();
}

void TGameClient::cheatSpeedApply(double value) {
  Send(menu_.ApplySpeed(value));
  ShowMarks();
}

void TGameClient::UnlockBag(const QString& pwd) { Send(UnlockBagEvent(pwd)); }

// The window's own account, not whichever is current now: another game may have opened since.
void TGameClient::LoadBossConfig() {
  const auto account = resources_.ToolConfig()->GetAccount(account_);
  SendPacket(QStringLiteral("worldBossConfig"),
             WorldBossPayload(*account, TRemoteResourceManager::Instance().BossConfigList()));
}

void TGameClient::UpdateBossConfig() { LoadBossConfig(); }

void TGameClient::SaveWorldBossConfig(const Json& settings) {
  const auto account = resources_.ToolConfig()->GetAccount(account_);
  ApplyWorldBossSettings(*account, settings);
  account->Save();
}

void TGameClient::AddDynamicMenuItem(const Json& item) {
  const DynamicMenuItems::NewItem added = DynamicMenuItemCongis.Add(item);
  QAction* action = menuItems_.at(GameMenuItem::Tools)->menu()->addAction(added.caption);
  action->setData(QVariant::fromValue<qint64>(added.id));
  action->setProperty(kModuleItem, true);
  action->setCheckable(true);
  connect(action, &QAction::triggered, this,
          [this, action](bool checked) { OnDynamicMenuItemClick(action, checked); });
}

void TGameClient::UpdateDynamicMenuItem(const Json& item) {
  const std::intptr_t id = Lookup<std::intptr_t>(item, "id");
  QMenu* tools = menuItems_.at(GameMenuItem::Tools)->menu();
  QAction* target = nullptr;
  for (QAction* action : tools->actions()) {
    if (action->data().toLongLong() == id) target = action;
  }
  // An id that names no item of the menu is ignored.
  if (target == nullptr) return;
  if (Lookup<bool>(item, "remove")) {
    DynamicMenuItemCongis.Remove(id);
    tools->removeAction(target);
    // A fixed item (id 0) is only taken out: the window keeps it, so revealing it later is safe.
    if (target->property(kModuleItem).toBool()) delete target;
    return;
  }
  target->setEnabled(Lookup<bool>(item, "enable"));
  target->setVisible(Lookup<bool>(item, "visible"));
  target->setChecked(Lookup<bool>(item, "checked"));
}

// Qt flips a checkable item on its click; the core says what the item keeps.
void TGameClient::OnDynamicMenuItemClick(QAction* item, bool checkedByClick) {
  const DynamicMenuItems::Click click =
      DynamicMenuItemCongis.Clicked(item->data().toLongLong(), checkedByClick);
  item->setChecked(click.checked);
  if (click.event) Send(*click.event);
}

// The player learns where the picture went without leaving the game, or why there is none.
void TGameClient::TakeScreenshot() {
  const GameScreenshot screenshot = TakeGameScreenshot(*this);
  if (screenshot.saved) {
    ShowPassingNotice(*centralWidget(), ScreenshotSavedText(screenshot));
  } else {
    Ask([&] { messageBoxes().showPlain(ScreenshotNotSavedText(screenshot)); });
  }
}

// One flash-sale window for the process, made by the first game window that opens it; its
// buttons always act on the current game window.
void TGameClient::OpenFlashSale() {
  ShowFlashSaleForm(
      this, [] { return static_cast<FlashSaleTarget*>(CurrentGameClient()); },
      TAutoController::Instance().Note(), ZingUsername);
}

}  // namespace vintra

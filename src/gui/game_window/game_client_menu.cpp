// The game window's menu: the tool commands, which the tool module's announcements reveal, the
// local commands, and the tool module's own dynamic items.
#include <QActionGroup>
#include <QMenuBar>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "automation/auto_controller.h"
#include "base/error.h"
#include "base/settings.h"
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

QAction* AddItem(QMenu* menu, const QString& caption, bool visible = true) {
  QAction* item = menu->addAction(caption);
  item->setData(0);
  item->setVisible(visible);
  return item;
}

QAction* AddRadioItem(QMenu* menu, QActionGroup* group, const QString& caption) {
  QAction* item = AddItem(menu, caption);
  item->setCheckable(true);
  group->addAction(item);
  return item;
}

QActionGroup* RadioGroup(QObject* parent) {
  auto* group = new QActionGroup(parent);
  group->setExclusive(true);
  return group;
}

// Radio items do not check themselves when clicked, only the commands mark them: a click's own
// check is put back to the marked item before the command runs.
void UndoClickCheck(QActionGroup* group) {
  for (QAction* item : group->actions()) item->setChecked(item->font().bold());
}

// The turn-time limit of the "Tối đa" command and of the custom question.
int TurnTimeMaximum() {
  return Settings::instance().text(QStringLiteral("game.turnTimeMaximum")).toInt();
}

Json Object(std::initializer_list<std::pair<const char*, Json>> members) {
  Json object = Json::object();
  for (const auto& [key, value] : members) object[key] = value;
  return object;
}

// A number as JSON: whole numbers as integers (1, 5), the others as they are (1.7).
Json JsonNumber(double value) {
  if (std::trunc(value) == value && std::abs(value) < 1e9) return static_cast<std::int64_t>(value);
  return value;
}

}  // namespace

void TGameClient::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* look = bar->addMenu(QStringLiteral(" Giao diện"));
  QActionGroup* qualities = RadioGroup(this);
  const QString qualityNames[3] = {QStringLiteral("Xấu"), QStringLiteral("Bình thường"),
                                   QStringLiteral("Đẹp")};
  for (int quality = 0; quality < 3; ++quality) {
    items_.quality[quality] = AddRadioItem(look, qualities, qualityNames[quality]);
    connect(items_.quality[quality], &QAction::triggered, this, [this, qualities, quality] {
      UndoClickCheck(qualities);
      ChangeGameQuality(quality);
    });
  }

  items_.changeServer = bar->addAction(QStringLiteral(" Đổi server"));
  items_.changeServer->setEnabled(false);
  connect(items_.changeServer, &QAction::triggered, this, &TGameClient::ChangeServer);

  QMenu* tools = bar->addMenu(QStringLiteral("Tiện ích"));
  items_.tools = tools;
  items_.fastStrength = AddItem(tools, QStringLiteral("Cường hóa +12 nhanh"), false);
  connect(items_.fastStrength, &QAction::triggered, this,
          [this] { SendPacket(QStringLiteral("fastStrength"), Json::object()); });
  items_.fastWasteRecycle = AddItem(tools, QStringLiteral("Tái tạo nhanh"), false);
  items_.fastWasteRecycle->setCheckable(true);
  connect(items_.fastWasteRecycle, &QAction::triggered, this, [this](bool checked) {
    SendPacket(QStringLiteral("fastWasteRecycle"), Object({{"enable", checked}}));
  });
  items_.destroyExp = AddItem(tools, QStringLiteral("Rút Exp"), false);
  items_.destroyExp->setCheckable(true);
  connect(items_.destroyExp, &QAction::triggered, this, [this](bool checked) {
    SendPacket(QStringLiteral("destroyExp"), Object({{"enable", checked}}));
  });
  QAction* screenshot = AddItem(tools, QStringLiteral("Chụp ảnh màn hình"));
  screenshot->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  connect(screenshot, &QAction::triggered, this, [this] { TakeScreenshot(); });

  QMenu* turnTime = tools->addMenu(QStringLiteral("Tăng thời gian turn"));
  items_.turnTime = turnTime->menuAction();
  items_.turnTime->setData(0);
  items_.turnTime->setVisible(false);
  QActionGroup* turnTimes = RadioGroup(this);
  items_.turnTimeOff = AddRadioItem(turnTime, turnTimes, QStringLiteral("Tắt"));
  items_.turnTimeMaximum = AddRadioItem(turnTime, turnTimes, QStringLiteral("Tối đa"));
  items_.turnTimeCustom = AddRadioItem(turnTime, turnTimes, QStringLiteral("Tùy chỉnh"));
  Mark(items_.turnTimeMaximum);
  connect(items_.turnTimeOff, &QAction::triggered, this, [this, turnTimes] {
    UndoClickCheck(turnTimes);
    SendPacket(QStringLiteral("widenTurnTimeExecute"), Object({{"enable", false}, {"time", 10}}));
    Mark(items_.turnTimeOff);
  });
  connect(items_.turnTimeMaximum, &QAction::triggered, this, [this, turnTimes] {
    UndoClickCheck(turnTimes);
    SendPacket(QStringLiteral("widenTurnTimeExecute"),
               Object({{"enable", true}, {"time", TurnTimeMaximum()}}));
    Mark(items_.turnTimeMaximum);
  });
  connect(items_.turnTimeCustom, &QAction::triggered, this, [this, turnTimes] {
    UndoClickCheck(turnTimes);
    AskTurnTime();
  });

  QMenu* cheatSpeed = bar->addMenu(QStringLiteral(" Cheat Speed"));
  items_.cheatSpeed = cheatSpeed->menuAction();
  items_.cheatSpeed->setVisible(false);
  QActionGroup* speeds = RadioGroup(this);
  const std::pair<QString, double> presets[3] = {{QStringLiteral("Tốc độ mặc định"), 1.0},
                                                 {QStringLiteral("Tốc độ tối ưu"), 1.7},
                                                 {QStringLiteral("Tốc độ tối đa"), 5.0}};
  for (int preset = 0; preset < 3; ++preset) {
    QAction* item = AddRadioItem(cheatSpeed, speeds, presets[preset].first);
    item->setData(presets[preset].second);
    items_.speeds[preset] = item;
    connect(item, &QAction::triggered, this, [this, speeds, speed = presets[preset].second] {
      UndoClickCheck(speeds);
      cheatSpeedApply(speed);
    });
  }
  items_.speedCustom = AddRadioItem(cheatSpeed, speeds, QStringLiteral("Tốc độ tùy chỉnh"));
  connect(items_.speedCustom, &QAction::triggered, this, [this, speeds] {
    UndoClickCheck(speeds);
    AskSpeed();
  });
  Mark(items_.speeds[0]);

  const auto addBarItem = [bar](const QString& caption, bool visible) {
    QAction* item = bar->addAction(caption);
    item->setVisible(visible);
    return item;
  };
  items_.magicBag = addBarItem(QStringLiteral(" Mở kho ma pháp"), false);
  connect(items_.magicBag, &QAction::triggered, this,
          [this] { SendPacket(QStringLiteral("openMagicBag"), Json::object()); });
  items_.cleanMail = addBarItem(QStringLiteral(" Nhận Thư"), false);
  connect(items_.cleanMail, &QAction::triggered, this,
          [this] { SendPacket(QStringLiteral("readAllMails"), Json::object()); });
  items_.cleanBag = addBarItem(QStringLiteral(" Dọn túi"), false);
  connect(items_.cleanBag, &QAction::triggered, this,
          [this] { SendPacket(QStringLiteral("startCleanBag"), Json::object()); });
  items_.saleHunt = addBarItem(QStringLiteral(" Săn Sale"), false);
  connect(items_.saleHunt, &QAction::triggered, this, &TGameClient::OpenFlashSale);

  items_.settingsBoard = addBarItem(QStringLiteral(" Hiện Bảng Cài Đặt"), true);
  items_.settingsBoard->setCheckable(true);
  items_.settingsBoard->setChecked(true);
  items_.settingsBoard->setEnabled(false);
  connect(items_.settingsBoard, &QAction::triggered, this,
          [this] { SendPacket(QStringLiteral("openSettingBoard"), Json::object()); });

  connect(addBarItem(QStringLiteral(" Xóa Cache"), true), &QAction::triggered, this,
          &TGameClient::CleanCaches);

  items_.test = addBarItem(QStringLiteral(" Test "), false);
  items_.test->setEnabled(false);
  connect(items_.test, &QAction::triggered, this, &TGameClient::MiniSize);
}

void TGameClient::OnModuleLoaded(const QString& name) {
  const std::pair<const char*, std::vector<QAction*>> reveals[] = {
      {"CleanBag", {items_.cleanBag, items_.magicBag, items_.cleanMail}},
      {"FlashSaleHelper", {items_.saleHunt}},
      {"WidenTurnTime", {items_.turnTime}},
      {"FastStrength", {items_.fastStrength}},
      {"FastWasteRecycle", {items_.fastWasteRecycle}},
      {"DestroyExp", {items_.destroyExp}},
      {"CheatSpeed", {items_.cheatSpeed}},
  };
  for (const auto& [module, commands] : reveals) {
    if (name != QLatin1String(module)) continue;
    for (QAction* command : commands) command->setVisible(true);
  }
  const QString& bagPassword = TAutoController::Instance().BagPwd();
  if (name == QLatin1String("AutoUnlockBag") && !bagPassword.isEmpty()) UnlockBag(bagPassword);
  if (name == QLatin1String("AutoWorldBoss")) LoadBossConfig();
}

void TGameClient::cheatSpeedApply(double value) {
  speed_ = value;
  QAction* matching = items_.speedCustom;
  for (QAction* preset : items_.speeds) {
    if (preset->data().toDouble() == value) matching = preset;
  }
  Mark(matching);
  SendPacket(QStringLiteral("cheatSpeedApply"), Object({{"speed", JsonNumber(value)}}));
}

void TGameClient::UnlockBag(const QString& pwd) {
  SendPacket(QStringLiteral("unlockBag"), Object({{"pwd", pwd.toStdString()}}));
}

// The window's own account, not whichever is current now: another game may have opened since.
void TGameClient::LoadBossConfig() {
  const auto account = TResourceManager::Instance().ToolConfig()->GetAccount(account_);
  SendPacket(QStringLiteral("worldBossConfig"),
             WorldBossPayload(*account, TRemoteResourceManager::Instance().BossConfigList()));
}

void TGameClient::UpdateBossConfig(const QString&) { LoadBossConfig(); }

void TGameClient::SaveWorldBossConfig(const Json& settings) {
  const auto account = TResourceManager::Instance().ToolConfig()->GetAccount(account_);
  ApplyWorldBossSettings(*account, settings);
  account->Save();
}

void TGameClient::AddDynamicMenuItem(const Json& item) {
  const QString caption = Lookup<QString>(item, "caption");
  const std::intptr_t id = Lookup<std::intptr_t>(item, "id");
  TDynamicMenuItemData record;
  record.ToggleMode = Lookup<bool>(item, "toggleMode");
  record.EventName = Lookup<QString>(item, "event");
  if (!DynamicMenuItemCongis.emplace(id, record).second) {
    throw Error("EListError", QStringLiteral("Duplicates not allowed"));
  }
  QAction* action = items_.tools->addAction(caption);
  action->setData(QVariant::fromValue<qint64>(id));
  action->setProperty(kModuleItem, true);
  action->setCheckable(true);
  connect(action, &QAction::triggered, this,
          [this, action](bool checked) { OnDynamicMenuItemClick(action, checked); });
}

void TGameClient::UpdateDynamicMenuItem(const Json& item) {
  const std::intptr_t id = Lookup<std::intptr_t>(item, "id");
  QAction* target = nullptr;
  for (QAction* action : items_.tools->actions()) {
    if (action->data().toLongLong() == id) target = action;
  }
  // An id that names no item of the menu is ignored.
  if (target == nullptr) return;
  if (Lookup<bool>(item, "remove")) {
    DynamicMenuItemCongis.erase(id);
    items_.tools->removeAction(target);
    // A fixed item (id 0) is only taken out: the window keeps it, so revealing it later is safe.
    if (target->property(kModuleItem).toBool()) delete target;
    return;
  }
  target->setEnabled(Lookup<bool>(item, "enable"));
  target->setVisible(Lookup<bool>(item, "visible"));
  target->setChecked(Lookup<bool>(item, "checked"));
}

// Qt flips a checkable item on its click. A toggling item keeps that; any other item keeps the
// state its last update gave it.
void TGameClient::OnDynamicMenuItemClick(QAction* item, bool checkedByClick) {
  const auto found = DynamicMenuItemCongis.find(item->data().toLongLong());
  if (found == DynamicMenuItemCongis.end()) {
    item->setChecked(!checkedByClick);
    return;
  }
  if (!found->second.ToggleMode) item->setChecked(!checkedByClick);
  SendPacket(found->second.EventName, Object({{"checked", item->isChecked()}}));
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

void TGameClient::AskTurnTime() {
  const int maximum = TurnTimeMaximum();
  double entered = maximum - 1;
  bool confirmed = false;
  Ask([&] {
    confirmed = numberInput().NumInputBox(this, QStringLiteral("Tăng thời gian turn"),
                                          QStringLiteral("Nhập thời gian turn:"), 1, maximum - 1,
                                          1, entered);
  });
  if (!confirmed) return;
  SendPacket(QStringLiteral("widenTurnTimeExecute"),
             Object({{"enable", true}, {"time", JsonNumber(entered + 1)}}));
  Mark(items_.turnTimeCustom);
}

void TGameClient::AskSpeed() {
  double entered = 1;
  bool confirmed = false;
  Ask([&] {
    confirmed = numberInput().NumInputBox(this, QStringLiteral("Cheat Speed"),
                                          QStringLiteral("Nhập tỉ lệ cheat speed"), 0.4, 10, 0.1,
                                          entered);
  });
  if (!confirmed) return;
  cheatSpeedApply(entered);
  Mark(items_.speedCustom);
}

// One flash-sale window for the process, made by the first game window that opens it; its
// buttons always act on the current game window.
void TGameClient::OpenFlashSale() {
  ShowFlashSaleForm(this, [] { return static_cast<FlashSaleTarget*>(CurrentGameClient()); },
                    TAutoController::Instance().Note(), ZingUsername);
}

void TGameClient::Mark(QAction* item) {
  for (QAction* sibling : item->actionGroup()->actions()) {
    QFont font = sibling->font();
    font.setBold(sibling == item);
    sibling->setFont(font);
  }
  item->setChecked(true);
}

}  // namespace vintra

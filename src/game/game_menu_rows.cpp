/*
 * Holds the game menu as one table and answers lookups in it. Each entry starts as a plain
 * command, and chained calls on the Row builder add what sets it apart, such as a radio group, a
 * speed or the module that reveals it. The table is built on the first call and does not change
 * afterwards; the lookups by item and by module both walk it from the top.
 */
#include "game/game_menu_rows.h"

#include <algorithm>

namespace vintra {

namespace {

// One row of the table below, with what sets it apart from a plain command.
class Row {
 public:
  // Everything not set here keeps the defaults of GameMenuRow: shown, enabled, unchecked and in no
  // radio group.
  Row(GameMenuItem item, GameMenuItem parent, const char* caption) {
    row_.item = item;
    row_.parent = parent;
    // Captions hold Vietnamese letters and need UTF-8; module names and shortcuts are plain ASCII,
    // so Latin-1 is enough for them.
    row_.caption = QString::fromUtf8(caption);
  }
  Row& Submenu() { return Set(row_.submenu); }
  Row& Radio(RadioGroup group) {
    row_.group = group;
    return *this;
  }
  Row& Toggles() { return Set(row_.toggles); }
  Row& StartsChecked() { return Set(row_.startsChecked); }
  Row& RevealedBy(const char* module) {
    row_.revealedBy = QString::fromLatin1(module);
    return *this;
  }
  Row& WaitsForMovie() { return Set(row_.waitsForMovie); }
  Row& DebugOnly() { return Set(row_.debugOnly); }
  Row& Shortcut(const char* keys) {
    row_.shortcut = QString::fromLatin1(keys);
    return *this;
  }
  Row& Speed(double speed) {
    row_.speed = speed;
    return *this;
  }
  // Lets the table take a finished chain directly. It returns a copy, so the row outlives the
  // temporary builder.
  operator GameMenuRow() const { return row_; }

 private:
  // The flag must be a member of this builder's own row_, since the chain goes on with the same
  // object.
  Row& Set(bool& flag) {
    flag = true;
    return *this;
  }

  GameMenuRow row_;
};

}  // namespace

const std::vector<GameMenuRow>& GameMenuRows() {
  using Item = GameMenuItem;
  using enum RadioGroup;
  // The order here is the menu order, and a submenu must stand before its items. In the speed
  // rows, Radio(Speed) names the radio group while .Speed(1) calls the builder's method. A preset
  // needs a speed other than 0, because GameMenu::ApplySpeed passes over rows with 0.
  static const std::vector<GameMenuRow> rows = {
      Row(Item::Look, Item::Bar, " Giao diện").Submenu(),
      Row(Item::QualityLow, Item::Look, "Xấu").Radio(Quality),
      Row(Item::QualityMedium, Item::Look, "Bình thường").Radio(Quality),
      Row(Item::QualityHigh, Item::Look, "Đẹp").Radio(Quality),
      Row(Item::ChangeServer, Item::Bar, " Đổi server").WaitsForMovie(),
      Row(Item::Tools, Item::Bar, "Tiện ích").Submenu(),
      Row(Item::FastStrength, Item::Tools, "Cường hóa +12 nhanh").RevealedBy("FastStrength"),
      Row(Item::FastWasteRecycle, Item::Tools, "Tái tạo nhanh")
          .Toggles()
          .RevealedBy("FastWasteRecycle"),
      Row(Item::DestroyExp, Item::Tools, "Rút Exp").Toggles().RevealedBy("DestroyExp"),
      Row(Item::Screenshot, Item::Tools, "Chụp ảnh màn hình").Shortcut("Ctrl+S"),
      Row(Item::TurnTime, Item::Tools, "Tăng thời gian turn").Submenu().RevealedBy("WidenTurnTime"),
      Row(Item::TurnTimeOff, Item::TurnTime, "Tắt").Radio(TurnTime),
      Row(Item::TurnTimeMaximum, Item::TurnTime, "Tối đa").Radio(TurnTime),
      Row(Item::TurnTimeCustom, Item::TurnTime, "Tùy chỉnh").Radio(TurnTime),
      Row(Item::CheatSpeed, Item::Bar, " Cheat Speed").Submenu().RevealedBy("CheatSpeed"),
      Row(Item::SpeedDefault, Item::CheatSpeed, "Tốc độ mặc định").Radio(Speed).Speed(1),
      Row(Item::SpeedOptimal, Item::CheatSpeed, "Tốc độ tối ưu").Radio(Speed).Speed(1.7),
      Row(Item::SpeedMaximum, Item::CheatSpeed, "Tốc độ tối đa").Radio(Speed).Speed(5),
      Row(Item::SpeedCustom, Item::CheatSpeed, "Tốc độ tùy chỉnh").Radio(Speed),
      Row(Item::MagicBag, Item::Bar, " Mở kho ma pháp").RevealedBy("CleanBag"),
      Row(Item::CleanMail, Item::Bar, " Nhận Thư").RevealedBy("CleanBag"),
      Row(Item::CleanBag, Item::Bar, " Dọn túi").RevealedBy("CleanBag"),
      Row(Item::SaleHunt, Item::Bar, " Săn Sale").RevealedBy("FlashSaleHelper"),
      Row(Item::SettingsBoard, Item::Bar, " Hiện Bảng Cài Đặt")
          .Toggles()
          .StartsChecked()
          .WaitsForMovie(),
      Row(Item::CleanCaches, Item::Bar, " Xóa Cache"),
      Row(Item::CompactSize, Item::Bar, " Test ").DebugOnly(),
  };
  return rows;
}

const GameMenuRow& GameMenuRowOf(GameMenuItem item) {
  // The bar has no row in the table, so a search for it ends here. So would one for an item left
  // out of the table, which makes a forgotten row look like an empty caption with no group.
  static const GameMenuRow bar = Row(GameMenuItem::Bar, GameMenuItem::Bar, "");
  const auto& rows = GameMenuRows();
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [item](const GameMenuRow& row) { return row.item == item; });
  return found == rows.end() ? bar : *found;
}

std::vector<GameMenuItem> ItemsRevealedBy(const QString& module) {
  std::vector<GameMenuItem> items;
  for (const GameMenuRow& row : GameMenuRows()) {
    // Without the empty test, an empty module name would match every row that needs no reveal. One
    // module can reveal several items: "CleanBag" gives MagicBag, CleanMail and CleanBag, in table
    // order.
    if (!row.revealedBy.isEmpty() && row.revealedBy == module) items.push_back(row.item);
  }
  return items;
}

}  // namespace vintra

#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

#include "base/error.h"
#include "codec/json_lookup.h"
#include "game/tool_module_event.h"

namespace vintra {

// What a dynamic menu item of the tool module does when clicked.
struct TDynamicMenuItemData {
  bool ToggleMode = false;
  QString EventName;
};

// The tool module's own items of the "Tiện ích" menu, by id (the item's tag). Fixed items have
// tag 0 and are not kept here.
class DynamicMenuItems {
 public:
  struct NewItem {
    std::intptr_t id = 0;
    QString caption;
  };
  // What a click leaves on the item and sends.
  struct Click {
    bool checked = false;
    std::optional<ToolModuleEvent> event;
  };

  // Reads an "addDynamicMenuItem" event's fields in their order (caption, id, toggleMode, event)
  // and keeps the item. An id already kept raises ListError, and nothing is kept.
  NewItem Add(const Json& data);
  void Remove(std::intptr_t id);
  void Clear();
  // `checkedByClick` is the item's check after the click flipped it. A toggling item keeps that
  // state; any other keeps what its last update gave it. Only a kept item sends its event.
  Click Clicked(std::intptr_t id, bool checkedByClick) const;

 private:
  std::map<std::intptr_t, TDynamicMenuItemData> items_;
};

// The error of a list that refuses an entry (a duplicate id).
class ListError : public Error {
 public:
  explicit ListError(const QString& message) : Error("EListError", message) {}
};

}  // namespace vintra

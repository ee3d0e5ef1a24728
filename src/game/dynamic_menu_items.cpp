/*
 * Keeps the menu items added at run time in a map by id, so that a later click can be turned into
 * its tool module event.
 */
#include "game/dynamic_menu_items.h"

namespace vintra {

DynamicMenuItems::NewItem DynamicMenuItems::Add(const Json& data) {
  NewItem item;
  item.caption = Lookup<QString>(data, "caption");
  item.id = Lookup<std::intptr_t>(data, "id");
  TDynamicMenuItemData record;
  record.ToggleMode = Lookup<bool>(data, "toggleMode");
  record.EventName = Lookup<QString>(data, "event");
  // emplace leaves an existing entry untouched, so a refused duplicate does not alter the first
  // item.
  if (!items_.emplace(item.id, record).second) {
    throw ListError(QStringLiteral("Duplicates not allowed"));
  }
  return item;
}

void DynamicMenuItems::Remove(std::intptr_t id) { items_.erase(id); }

void DynamicMenuItems::Clear() { items_.clear(); }

DynamicMenuItems::Click DynamicMenuItems::Clicked(std::intptr_t id, bool checkedByClick) const {
  Click click;
  const auto found = items_.find(id);
  // The negation undoes the flip the click made; an unknown id is treated the same way and sends
  // no event.
  click.checked =
      found != items_.end() && found->second.ToggleMode ? checkedByClick : !checkedByClick;
  if (found == items_.end()) return click;
  Json data = Json::object();
  data["checked"] = click.checked;
  click.event = ToolModuleEvent{found->second.EventName, std::move(data)};
  return click;
}

}  // namespace vintra

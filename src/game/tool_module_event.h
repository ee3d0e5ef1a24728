#pragma once

#include <QString>
#include <QStringList>

#include "codec/json_lookup.h"

namespace vintra {

// One event for the tool module inside the game movie: its name and its data.
struct ToolModuleEvent {
  QString name;
  Json data;

  bool operator==(const ToolModuleEvent&) const = default;
};

// The events the game window sends besides its menu's.
ToolModuleEvent UnlockBagEvent(const QString& password);
ToolModuleEvent ZingCookieEvent(const QStringList& cookies);
ToolModuleEvent GameKeyEvent(const QString& key);

}  // namespace vintra

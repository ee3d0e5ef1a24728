#pragma once

#include <QString>
#include <QStringList>

#include "codec/json_lookup.h"

namespace vintra {

// One world-boss damage plan: its id, the name the player sees and one buff text per turn, turn 1
// first. A plain value; the buff list is copied in and out, never shared with a caller.
class TDamageBossConfigItem {
 public:
  // A new plan: a fresh GUID as its id (36 upper-case characters, no braces), the name
  // "Cấu hình mới" and 25 turns of "124".
  static TDamageBossConfigItem Create();

  void SetId(const QString& id) { id_ = id; }
  QString GetId() const { return id_; }
  void SetName(const QString& name) { name_ = name; }
  QString GetName() const { return name_; }
  void SetBuffs(const QStringList& buffs) { buffs_ = buffs; }
  QStringList GetBuffs() const { return buffs_; }

 protected:
  QString id_;
  QString name_;
  QStringList buffs_;
};

// The name of a new plan.
QString DefaultBossConfigName();

// The wire shape of one plan, keys in their order: {"id", "name", "buffs": [texts]}.
Json BossConfigJson(const TDamageBossConfigItem& item);

// The text of each element of a JSON array, in order: a string as it is, a number or a boolean as
// its JSON text ("124" for 124). An element of another kind raises JsonLookupError.
QStringList BuffTextsOf(const Json& array);

// A plan read from its wire shape; `id`, `name` (texts) and `buffs` (an array) are required and a
// missing or mistyped one raises JsonLookupError.
TDamageBossConfigItem BossConfigFromJson(const Json& element);

}  // namespace vintra

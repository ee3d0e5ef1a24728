#include "game/world_boss_settings.h"

#include "storage/account_config.h"

namespace vintra {

Json WorldBossPayload(const TAccountConfig& account, const Json& configurations) {
  Json payload = Json::object();
  payload["bossConfigBuffs"] = configurations;
  payload["bossConfigId"] = account.BossConfigId().toStdString();
  payload["bossConfigAutoRevive"] = account.BossConfigAutoRevive();
  payload["bossConfigAutoJoin"] = account.BossConfigAutoJoin();
  payload["bossConfigMode"] = account.BossConfigMode();
  payload["bossGoodsIndex"] = account.BossGoodsIndex();
  payload["bossGoodsAmount"] = account.BossGoodsAmount();
  return payload;
}

void ApplyWorldBossSettings(TAccountConfig& account, const Json& settings) {
  account.SetBossConfigId(Lookup<QString>(settings, "bossConfigId"));
  account.SetBossConfigAutoJoin(Lookup<bool>(settings, "bossConfigAutoJoin"));
  account.SetBossConfigAutoRevive(Lookup<bool>(settings, "bossConfigAutoRevive"));
  account.SetBossConfigMode(Lookup<std::int32_t>(settings, "bossConfigMode"));
  account.SetBossGoodsIndex(Lookup<std::int32_t>(settings, "bossGoodsIndex"));
  account.SetBossGoodsAmount(Lookup<std::int32_t>(settings, "bossGoodsAmount"));
}

}  // namespace vintra

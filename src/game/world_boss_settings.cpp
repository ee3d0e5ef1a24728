/*
 * Carries the boss settings between an account and JSON, in both directions. The outgoing payload
 * holds the caller's configurations and the account's six settings; the incoming event is read for
 * the same six settings, and any configurations in it are ignored.
 */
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

// Every field is read before any is set: a faulty event leaves the account as it was.
void ApplyWorldBossSettings(TAccountConfig& account, const Json& settings) {
  // If "bossGoodsAmount" is text, the last read raises and the five good values before it never
  // reach a setter. With several faulty fields, the first one in this order is the one that
  // raises.
  const auto id = Lookup<QString>(settings, "bossConfigId");
  const auto autoJoin = Lookup<bool>(settings, "bossConfigAutoJoin");
  const auto autoRevive = Lookup<bool>(settings, "bossConfigAutoRevive");
  const auto mode = Lookup<std::int32_t>(settings, "bossConfigMode");
  const auto goodsIndex = Lookup<std::int32_t>(settings, "bossGoodsIndex");
  const auto goodsAmount = Lookup<std::int32_t>(settings, "bossGoodsAmount");
  account.SetBossConfigId(id);
  account.SetBossConfigAutoJoin(autoJoin);
  account.SetBossConfigAutoRevive(autoRevive);
  account.SetBossConfigMode(mode);
  account.SetBossGoodsIndex(goodsIndex);
  account.SetBossGoodsAmount(goodsAmount);
}

}  // namespace vintra

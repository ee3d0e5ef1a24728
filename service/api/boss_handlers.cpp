/*
 * Saves, removes and lists the boss configurations kept under a key. The two posts go through
 * OpenChecked, which raises on a bad envelope, checksum or key, so their handlers touch the store
 * only with checked data. The listing takes its key from the address and has no envelope to open.
 */
#include "service/api/boss_handlers.h"

#include "codec/service_envelope.h"
#include "service/api/json_answer.h"
#include "service/api/key_check.h"
#include "service/api/received_envelope.h"
#include "service/api/request_limits.h"

namespace vintra::service {

namespace {

constexpr EnvelopeOperation kSaveBossConfig{"/api/autoboss/save", &Settings::accountRequestPair};
constexpr EnvelopeOperation kRemoveBossConfig{"/api/autoboss/remove",
                                              &Settings::accountRequestPair};

// Opens a boss envelope, checks its checksum and key, and gives the key with the envelope.
std::pair<QString, ReceivedEnvelope> OpenChecked(ServiceContext& context,
                                                 const EnvelopeOperation& operation,
                                                 const std::string& body) {
  // Not const, so that it can be moved into the returned pair; the handlers read their remaining
  // members from it.
  ReceivedEnvelope envelope =
      ReceivedEnvelope::open(body, (context.settings.*operation.requestPair)());
  const QString key = envelope.text("key");
  envelope.verifyChecksum(
      {envelope.text("id"), key, envelope.text("sessionId"), envelope.text("deviceId")});
  // Comes after the checksum, so the store is asked about the key only for an envelope whose
  // checksum matched.
  RequireIssuedKey(context.store, key);
  return {key, std::move(envelope)};
}

Json ConfigList(const std::vector<BossConfig>& configs) {
  Json list = Json::array();
  for (const BossConfig& config : configs) {
    // Made as an array even when empty, so a configuration without buffs is listed with [] and not
    // null.
    Json buffs = Json::array();
    for (const QString& buff : config.buffs) buffs.push_back(buff.toStdString());
    list.push_back(Json{{"id", config.id.toStdString()},
                        {"name", config.name.toStdString()},
                        {"buffs", std::move(buffs)}});
  }
  return list;
}

}  // namespace

void AddBossRoutes(RouteTable& routes, ServiceContext& context) {
  routes.post(kSaveBossConfig.path, [&context](const HttpRequest& request, HttpAnswer& response) {
    const auto [key, envelope] = OpenChecked(context, kSaveBossConfig, request.body);
    // The buffs are read with a limit on their number and on the length of each, before the store
    // is called.
    const BossConfig config{envelope.text("id"), envelope.text("name"),
                            envelope.texts("buffs", kMostBuffs, kLongestBuff)};
    // The store is given the limit on configurations per key and answers false when it refuses the
    // save, which becomes 409 with "full".
    if (context.store.saveBossConfig(key, config, kMostBossConfigs)) {
      AnswerJson(response, Json{{"status", "ok"}});
    } else {
      AnswerJson(response, Json{{"status", "full"}});
      response.status = 409;
    }
  });
  routes.post(kRemoveBossConfig.path, [&context](const HttpRequest& request, HttpAnswer& response) {
    const auto [key, envelope] = OpenChecked(context, kRemoveBossConfig, request.body);
    context.store.removeBossConfig(key, envelope.text("id"));
    AnswerJson(response, Json{{"status", "ok"}});
  });
  // Registered after the two posts; a GET never matches them, so "save" is a key like any other.
  routes.get(R"(/api/autoboss/(.+))", [&context](const HttpRequest& request, HttpAnswer& response) {
    // The first capture group is everything after the prefix: "/api/autoboss/abc" gives "abc". The
    // pattern needs at least one character and also takes slashes, so "a/b" is one key.
    const QString key = QString::fromStdString(request.matches[1]);
    AnswerJson(response, ConfigList(context.store.bossConfigs(key)));
  });
}

}  // namespace vintra::service

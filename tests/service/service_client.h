#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "codec/json_lookup.h"
#include "codec/service_envelope.h"
#include "remote/startup_exchange.h"
#include "service/running_service.h"

namespace vintra::service::test {

// The launcher's boss operations (the same pair as the account operations).
inline constexpr EnvelopeOperation kSaveBoss{"/api/autoboss/save", &Settings::accountRequestPair};
inline constexpr EnvelopeOperation kRemoveBoss{"/api/autoboss/remove",
                                               &Settings::accountRequestPair};

// Each call goes to the service running in this process, or to the one at an origin
// ("https://host:port", a service program's).

// Enciphers the envelope under the operation's request pair, as the launcher does, and posts it
// to the service.
Answer PostEnvelopeTo(const QString& origin, const EnvelopeOperation& operation,
                      const ServiceEnvelope& envelope);
Answer PostEnvelopeTo(const RunningService& service, const EnvelopeOperation& operation,
                      const ServiceEnvelope& envelope);

// The launcher's start-up request, by default for this process's device (the installed OS
// services): the answer deciphered under the start-up answer pair and parsed. Raises when that
// fails.
Json RequestSetup(const QString& origin, const ServiceEnvelope& envelope = SetupEnvelope());
Json RequestSetup(const RunningService& service);
// The key the start-up answer gives this process's device.
QString KeyOfThisDevice(const QString& origin);
QString KeyOfThisDevice(const RunningService& service);

// Boss envelopes as the launcher builds them: checksum over id|key|sessionId|deviceId; save
// adds name and buffs.
ServiceEnvelope SaveBossEnvelope(const QString& key, const QString& id, const QString& name,
                                 const QStringList& buffs);
ServiceEnvelope RemoveBossEnvelope(const QString& key, const QString& id);

// GET "/api/zusername/list?key=" and "/api/autoboss/<key>", parsed.
Json AccountList(const QString& origin, const QString& key);
Json AccountList(const RunningService& service, const QString& key);
Json BossList(const QString& origin, const QString& key);
Json BossList(const RunningService& service, const QString& key);

// The texts of a JSON array of strings.
QStringList Texts(const Json& array);

}  // namespace vintra::service::test

/*
 * Carries the data the service holds under a former device id over to the current key.
 * MoveServiceData asks for the former key, then handles the accounts and after them the boss
 * configurations. Both loops fetch a list, post an item under the new key and, once that is
 * accepted, post its removal from the old one. An exception in any of these steps ends the whole
 * run and is caught in MoveServiceData.
 */
#include "remote/service_data_move.h"

#include <QUrl>
#include <exception>

#include "base/error.h"
#include "base/log.h"
#include "base/process_settings.h"
#include "base/settings.h"
#include "codec/json_lookup.h"
#include "codec/text_cipher.h"
#include "net/vintra_id_http.h"
#include "remote/post_envelope.h"
#include "remote/remote_resource_manager.h"
#include "remote/startup_exchange.h"

namespace vintra {

namespace {

// The key the service gives a device id: the one it issued when that device first asked.
QString KeyOfDevice(const QString& deviceId) {
  const QByteArray answer = PostEnvelope(envelope_operations::kSetup, SetupEnvelope(deviceId)).body;
  const QString text =
      DecryptText(QString::fromUtf8(answer), Settings::instance().setupAnswerPair());
  return Lookup<QString>(ParseJson(text.toStdString()), "session.key");
}

// A list the service keeps for a key: its path ends where the key goes.
Json ListOf(const QString& path, const QString& key) {
  TVintraIdHTTP client;
  // Percent-encoding keeps the key one piece of the address: a key "a/b+c" goes out as
  // "a%2Fb%2Bc".
  const QByteArray answer =
      client.Get(ApiBaseUrl() + path + QString::fromLatin1(QUrl::toPercentEncoding(key)));
  Json list = ParseJson(answer.toStdString());
  if (!list.is_array()) throw JsonLookupError(QStringLiteral("The service's list is no array"));
  return list;
}

void MoveAccounts(const QString& formerKey, const QString& key) {
  for (const Json& name : ListOf(QStringLiteral("/api/zusername/list?key="), formerKey)) {
    const QString account = QString::fromStdString(name.get<std::string>());
    // Adding comes before removing, so a break between the two leaves the account under both keys
    // rather than neither. A refused add skips just this account.
    if (PostEnvelope(envelope_operations::kAddAccount,
                     AccountEnvelope(AccountChange::Add, account, key))
            .accepted()) {
      PostEnvelope(envelope_operations::kRemoveAccount,
                   AccountEnvelope(AccountChange::Remove, account, formerKey));
    }
  }
}

void MoveBossConfigs(const QString& formerKey, const QString& key) {
  for (const Json& config : ListOf(QStringLiteral("/api/autoboss/"), formerKey)) {
    if (PostEnvelope(envelope_operations::kSaveBossConfig, BossSaveEnvelope(config, key))
            .accepted()) {
      // The removal names the id the configuration had in the former key's list.
      PostEnvelope(envelope_operations::kRemoveBossConfig,
                   BossRemoveEnvelope(Lookup<QString>(config, "id"), formerKey));
    }
  }
}

}  // namespace

void MoveServiceData(const QString& formerDeviceId, const QString& key) {
  try {
    const QString formerKey = KeyOfDevice(formerDeviceId);
    // With equal keys the loops would add each item and then remove it from the very same list.
    if (formerKey == key) return;
    MoveAccounts(formerKey, key);
    MoveBossConfigs(formerKey, key);
    VtLog(QStringLiteral("The service's data of the former device id was moved"));
  } catch (const std::exception& error) {
    VtLogFormat(QStringLiteral("The service's data of the former device id stays there: %s"),
                QString::fromUtf8(error.what()));
  }
}

}  // namespace vintra

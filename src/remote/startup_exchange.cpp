/*
 * Runs the start-up conversation with the service and turns its result, errors included, into a
 * StartupOutcome. The deciphered answer is first checked and read into a SessionAnswer, then the
 * version rule decides whether the run goes on. Only after that is the local data file loaded and,
 * if need be, adopted or reset, and the session handed to the two managers. RunStartupExchange
 * fixes this order, and the helpers report trouble by raising.
 */
#include "remote/startup_exchange.h"

#include <exception>
#include <optional>

#include "base/client_version.h"
#include "base/error.h"
#include "base/log.h"
#include "base/process_settings.h"
#include "base/session_id.h"
#include "codec/text_cipher.h"
#include "net/vintra_id_http.h"
#include "ports/os_services.h"
#include "remote/game_resource_update.h"
#include "remote/post_envelope.h"
#include "remote/service_data_move.h"

namespace vintra {

namespace {

// The version before this one still works with the service.
constexpr char kPreviousClientVersion[] = "v3.0.17";

// The first part, "SysConf", is the name under which RunStartupExchange stores the answer's
// settings, so the two must change together.
constexpr char kNewestVersionPath[] = "SysConf/CLIENT_V3_VERSION/valueString";

// The service session as the start-up answer gives it, read in full before any of it is used.
struct SessionAnswer {
  ServiceSession session;
  Json resources;
  Json ui;
  Json api;
};

Json RequestSetupAnswer() {
  const QByteArray answer = PostEnvelope(envelope_operations::kSetup, SetupEnvelope()).body;
  const QString text =
      DecryptText(QString::fromUtf8(answer), Settings::instance().setupAnswerPair());
  return ParseJson(text.toStdString());
}

// The reference points into the given object and is valid no longer than that object.
const Json& RequiredMember(const Json& object, const char* name) {
  const Json* member = FindJsonPath(object, name);
  if (member == nullptr) {
    throw JsonLookupError(QStringLiteral("Value '%1' not found").arg(QLatin1String(name)));
  }
  return *member;
}

// A `urls` object must name all three addresses; without one the defaults stay.
void ApplyUrls(const Json& answer) {
  const Json* urls = FindJsonPath(answer, "urls");
  if (urls == nullptr || !urls->is_object()) return;
  // All three are read before any is put to use, so an error in one lookup leaves the current
  // values untouched as a set.
  const QString adminContactUrl = Lookup<QString>(answer, "urls.FacebookAdmin");
  const QString httpUserAgent = Lookup<QString>(answer, "urls.UserAgent");
  const QString zingUserAgent = Lookup<QString>(answer, "urls.Zing_User_Agent");
  SetReplaceableProcessValues(adminContactUrl, httpUserAgent, zingUserAgent);
}

SessionAnswer ReadSession(const Json& answer) {
  SessionAnswer read;
  read.session.key = Lookup<QString>(answer, "session.key");
  read.resources = *Lookup<JsonArrayRef>(answer, "session.resources");
  read.ui = *Lookup<JsonObjectRef>(answer, "session.ui");
  read.api = *Lookup<JsonObjectRef>(answer, "session.api");
  read.session.dashboardTitle = Lookup<QString>(answer, "session.dashboard.title");
  read.session.dashboardNotice = Lookup<QString>(answer, "session.dashboard.notice");
  read.session.dashboardAccountLimit =
      Lookup<std::int32_t>(answer, "session.dashboard.accountLimit");
  return read;
}

bool NewestVersionAccepted(const TResourceManager& resources) {
  // A missing entry counts as "0.0" and goes through the same exact comparison as a named version,
  // so leaving it out does not skip the rule.
  const Json newest = resources.GetConfig(QLatin1String(kNewestVersionPath), "0.0");
  if (!newest.is_string()) {
    throw JsonLookupError(
        QStringLiteral("The value of '%1' is not a text").arg(QLatin1String(kNewestVersionPath)));
  }
  return IsAcceptedClientVersion(newest.get<std::string>());
}

// The data file belongs to the machine that wrote it; another machine's data starts afresh. Data
// an earlier Vintra wrote here under one of the machine's former device ids is kept and takes the
// new one.
// Gives the former device id whose data was kept, if any.
std::optional<QString> LoadLocalData(TResourceManager& resources) {
  resources.Load();
  // Taken as a copy before the data changes, because the caller needs the former id after
  // AdoptData has run.
  const QString owner = resources.ToolConfig()->DeviceID();
  if (owner == osServices().deviceId()) return std::nullopt;
  // An empty owner is never treated as a former id, so such data is reset.
  const bool formerId = !owner.isEmpty() && osServices().formerDeviceIds().contains(owner);
  if (formerId) {
    resources.AdoptData();
  } else {
    resources.ResetData();
  }
  // Reached only when the owner differed; data that already belongs to this device is not written
  // back.
  resources.Save();
  return formerId ? std::optional<QString>(owner) : std::nullopt;
}

void EstablishSession(const SessionAnswer& read, TResourceManager& resources,
                      TRemoteResourceManager& remote) {
  // The session and the three configurations are in place before UpdateGameResource starts, as it
  // works on the same resources.
  remote.SetSession(read.session);
  resources.SetUIConfig(read.ui);
  resources.SetApiConfig(read.api);
  resources.SetResources(read.resources);
  UpdateGameResource(resources);
}

}  // namespace

// Whole texts are compared, with no notion of higher or lower: "v3.0.17" passes, but "v3.0.170"
// does not match it.
bool IsAcceptedClientVersion(const std::string& newestVersion) {
  return newestVersion == kClientVersion || newestVersion == kPreviousClientVersion;
}

ServiceEnvelope SetupEnvelope() { return SetupEnvelope(osServices().deviceId()); }

ServiceEnvelope SetupEnvelope(const QString& deviceId) {
  const QString userName = osServices().userName();
  const QString sessionId = SessionId();
  ServiceEnvelope envelope;
  // The order is part of the checksum: user "ann", device "D1" and session "S9" are hashed as
  // "ann|D1|S9".
  envelope.checksumParts = {userName, deviceId, sessionId};
  envelope.members["deviceId"] = deviceId.toStdString();
  envelope.members["deviceUsername"] = userName.toStdString();
  envelope.members["sessionId"] = sessionId.toStdString();
  envelope.members["version"] = kClientVersion;
  return envelope;
}

StartupOutcome RunStartupExchange(TResourceManager& resources, TRemoteResourceManager& remote) {
  try {
    const Json answer = RequestSetupAnswer();
    // Must precede NewestVersionAccepted, which reads the version back out of "SysConf". These
    // settings and the addresses from ApplyUrls stay in place even if a later step fails or asks
    // for an update.
    resources.SetConfig(QStringLiteral("SysConf"), RequiredMember(answer, "settings"));
    ApplyUrls(answer);
    const SessionAnswer session = ReadSession(answer);
    if (!NewestVersionAccepted(resources)) return StartupUpdateRequired{};
    VtLog(QStringLiteral("csdscsdc"));
    if (const std::optional<QString> formerId = LoadLocalData(resources)) {
      // Uses the key just read, since the session is not established yet. The requests run on this
      // thread, so start-up waits for them, but their failure does not stop it.
      MoveServiceData(*formerId, session.session.key);
    }
    EstablishSession(session, resources, remote);
    return StartupGoOn{};
  } catch (const HttpTransportError& error) {
    // Caught ahead of the broader handlers, since only this outcome sets the unreachable flag.
    return StartupFailure{error.typeName(), error.message(), /*unreachable=*/true};
  } catch (const Error& error) {
    return StartupFailure{error.typeName(), error.message()};
  } catch (const std::exception& error) {
    // A standard exception carries no type name of its own here, so a fixed one is reported.
    return StartupFailure{"std::exception", QString::fromUtf8(error.what())};
  }
}

StartupOutcome RunStartupExchange() {
  return RunStartupExchange(TResourceManager::Instance(), TRemoteResourceManager::Instance());
}

}  // namespace vintra

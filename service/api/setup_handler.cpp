/*
 * Handles a device's start-up request from envelope to enciphered answer. The handler opens the
 * envelope and verifies its checksum before it asks the store for the device's key, so a refused
 * request leaves the store alone. SetupAnswer() then builds the plain JSON from the configured
 * values and the resource catalog, one helper per section, and the handler enciphers it.
 */
#include "service/api/setup_handler.h"

#include <QUrl>

#include "codec/ascii_json.h"
#include "codec/service_envelope.h"
#include "codec/text_cipher.h"
#include "service/api/received_envelope.h"
#include "service/configured_values.h"

namespace vintra::service {

namespace {

// Wraps each value in an object of its own, as in {"CLIENT_V3_VERSION": {"valueString":
// "v3.0.18"}}, whereas TextObject() maps names straight to texts.
Json SettingsObject(const NamedValues& values) {
  Json settings = Json::object();
  for (const auto& [name, value] : values) {
    settings[name.toStdString()] = Json{{"valueString", value.toStdString()}};
  }
  return settings;
}

Json TextObject(const NamedValues& values) {
  Json object = Json::object();
  for (const auto& [name, value] : values) object[name.toStdString()] = value.toStdString();
  return object;
}

// A missing name gives an empty text, not an error.
QString ValueOf(const NamedValues& values, const char* name) {
  for (const auto& [valueName, value] : values) {
    if (valueName == QLatin1String(name)) return value;
  }
  return {};
}

Json Dashboard(ServiceStore& store, const Settings& settings) {
  const NamedValues values = EffectiveValues(ValueTable::Dashboard, store, settings);
  // The limit goes through AccountLimit() so that it is sent as a number, with the fallback
  // applied when the stored text is not one.
  return Json{{"title", ValueOf(values, "title").toStdString()},
              {"notice", ValueOf(values, "notice").toStdString()},
              {"accountLimit", AccountLimit(store, settings)}};
}

Json ResourceList(const ServiceContext& context) {
  Json list = Json::array();
  for (const ServedResource& resource : context.resources.entries()) {
    // The slash is exempt from encoding so that names with folders keep their path: "maps/a b.bin"
    // becomes "/resources/maps/a%20b.bin". The origin must be set by now, or the URL lacks its
    // host.
    const QString url = context.origin + QStringLiteral("/resources/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(resource.name, "/"));
    list.push_back(Json{{"name", resource.name.toStdString()},
                        {"hash", resource.md5.toStdString()},
                        {"url", url.toStdString()}});
  }
  return list;
}

}  // namespace

Json SetupAnswer(const ServiceContext& context, const QString& key) {
  ServiceStore& store = context.store;
  const Json session{{"key", key.toStdString()},
                     {"resources", ResourceList(context)},
                     {"ui", Json::object()},
                     {"api", Json::object()},
                     {"dashboard", Dashboard(store, context.settings)}};
  return Json{
      {"settings", SettingsObject(EffectiveValues(ValueTable::Settings, store, context.settings))},
      {"urls", TextObject(EffectiveValues(ValueTable::Urls, store, context.settings))},
      {"session", session}};
}

void AddSetupRoute(RouteTable& routes, ServiceContext& context) {
  const EnvelopeOperation& setup = envelope_operations::kSetup;
  routes.post(setup.path, [&context, &setup](const HttpRequest& request, HttpAnswer& response) {
    // The operation names its pair as a pointer to a Settings member function, which is called
    // here on the shared settings.
    const ReceivedEnvelope envelope =
        ReceivedEnvelope::open(request.body, (context.settings.*setup.requestPair)());
    const QString deviceId = envelope.text("deviceId");
    // Each text() call raises if its member is absent, so all three are required even though only
    // deviceId is used later.
    envelope.verifyChecksum(
        {envelope.text("deviceUsername"), deviceId, envelope.text("sessionId")});
    const QString key = context.store.keyForDevice(deviceId);
    const QString answer = QString::fromStdString(WriteAsciiJson(SetupAnswer(context, key)));
    response.setContent(EncryptText(answer, context.settings.setupAnswerPair()).toStdString(),
                        "text/plain");
  });
}

}  // namespace vintra::service

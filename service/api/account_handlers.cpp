/*
 * Adds, removes and lists the account names saved under a key. Both changes share one path: the
 * AccountChange value picks the operation, with its address and key pair, and the label that
 * enters the checksum. A change reaches the store only after the envelope has been opened, its
 * checksum verified and its key found to be issued.
 */
#include "service/api/account_handlers.h"

#include "codec/service_envelope.h"
#include "service/api/bad_request.h"
#include "service/api/json_answer.h"
#include "service/api/key_check.h"
#include "service/api/received_envelope.h"
#include "service/configured_values.h"

namespace vintra::service {

namespace {

const EnvelopeOperation& OperationOf(AccountChange change) {
  return change == AccountChange::Add ? envelope_operations::kAddAccount
                                      : envelope_operations::kRemoveAccount;
}

// Applies the change; false when an add is refused because the list is full.
bool ChangeAccount(ServiceContext& context, AccountChange change, const std::string& body) {
  // The operation holds a pointer to a Settings method, called here on the context's settings to
  // get the pair that opens the envelope.
  const ReceivedEnvelope envelope =
      ReceivedEnvelope::open(body, (context.settings.*OperationOf(change).requestPair)());
  const QString name = envelope.text("z_acc");
  const QString key = envelope.text("key");
  const QString changeLabel =
      context.settings.text(change == AccountChange::Add ? QStringLiteral("service.addLabel")
                                                         : QStringLiteral("service.removeLabel"));
  // The order of the fields is part of the checksum, so moving one would make correctly built
  // requests fail.
  envelope.verifyChecksum({name, key, envelope.text("deviceId"), envelope.text("sessionId"),
                           context.settings.text(QStringLiteral("service.providerLabel")),
                           changeLabel});
  RequireIssuedKey(context.store, key);
  if (change == AccountChange::Add) {
    return context.store.addAccount(key, name, AccountLimit(context.store, context.settings));
  }
  // A removal has no refusal of its own, so the 409 answer can come only from an add.
  context.store.removeAccount(key, name);
  return true;
}

void AddChangeRoute(RouteTable& routes, ServiceContext& context, AccountChange change) {
  // The context is captured by reference and must outlive the routes; change is copied, because
  // the parameter is gone when a request arrives.
  routes.post(OperationOf(change).path,
              [&context, change](const HttpRequest& request, HttpAnswer& response) {
                if (ChangeAccount(context, change, request.body)) {
                  AnswerJson(response, Json{{"status", "ok"}});
                } else {
                  AnswerJson(response, Json{{"status", "full"}});
                  response.status = 409;
                }
              });
}

}  // namespace

void AddAccountRoutes(RouteTable& routes, ServiceContext& context) {
  AddChangeRoute(routes, context, AccountChange::Add);
  AddChangeRoute(routes, context, AccountChange::Remove);
  routes.get("/api/zusername/list", [&context](const HttpRequest& request, HttpAnswer& response) {
    if (!request.hasParam("key")) throw BadRequest(QStringLiteral("The key is missing"));
    // Starting from an array makes an empty list come out as [] and not as null.
    Json names = Json::array();
    const QString key = QString::fromStdString(request.param("key"));
    for (const QString& name : context.store.accounts(key)) names.push_back(name.toStdString());
    AnswerJson(response, names);
  });
}

}  // namespace vintra::service

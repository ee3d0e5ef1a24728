#pragma once

#include <QString>

#include "codec/json_lookup.h"
#include "login/publisher_config.h"
#include "login/zing_api_result.h"
#include "net/vintra_id_http.h"

namespace vintra {

// The server-game page that hands out the game key of one server. The server id is
// percent-encoded, so an id holding "&", "#", "/" or spaces cannot change the request.
QString GameKeyAddress(const QString& idHost, const QString& serverId);

// Prepares a fresh client for the game-key request: the publisher's User-Agent, the page's
// Origin, Referer, X-Requested-With and Accept, no Accept-Encoding, and the login cookies as if
// the ID host had set them.
void PrepareGameKeyClient(TVintraIdHTTP& client, const PublisherConfig& config,
                          const QStringList& cookies);

// What the server-game page's answer says.
struct GameKeyOutcome {
  TZingAPIResult result = TZingAPIResult::Unknown;
  QString key;  // with Success: the `key` of the `url` query, empty when it has none
  bool operator==(const GameKeyOutcome&) const = default;
};

// `ret` 1 is a success whose key sits in the query of the text `url`; -3 means the cookies are no
// longer accepted, 9 maintenance, anything else unknown. A missing or unconvertible `ret`, or a
// success without a text `url`, raises JsonLookupError.
GameKeyOutcome GameKeyOutcomeFromAnswer(const Json& answer);

}  // namespace vintra

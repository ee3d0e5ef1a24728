/*
 * Plays the remote service for tests. The constructor points the process at the local server,
 * prepares the answers and registers one handler for each envelope path. A request is deciphered,
 * checked for its members and checksum, then either recorded and answered or counted as refused.
 * The handlers and the test share the answers, the records and the count, which lock_ guards.
 */
#include "support/fake_vintra_service.h"

#include <QCryptographicHash>
#include <functional>

#include "base/error.h"
#include "base/settings.h"
#include "codec/text_cipher.h"

namespace vintra {

namespace {

constexpr char kSetupPath[] = "/api/setup";
constexpr char kAddPath[] = "/api/zusername/add";
constexpr char kRemovePath[] = "/api/zusername/remove";

std::string Md5Hex(const std::string& text) {
  return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

std::string Label(const char* name) {
  return Settings::instance().text(QLatin1String(name)).toStdString();
}

// An Error from deciphering or from parsing becomes an empty result, which the handler turns into
// a 400.
std::optional<Json> Decipher(const std::string& body, const CipherPair& pair) {
  try {
    return ParseJson(DecryptText(QString::fromStdString(body), pair).toStdString());
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Needs a member that is present and a text. WellFormed establishes both before it or its checksum
// callback calls this.
std::string Text(const Json& body, const char* name) { return body[name].get<std::string>(); }

// Whether the body holds exactly the members named, in that order, all texts, and a checksum over
// the parts that the body gives.
bool WellFormed(const Json& body, const std::vector<std::string>& members,
                const std::function<std::vector<std::string>(const Json&)>& checksumParts) {
  // Equal sizes keep index within members in the loop below.
  if (!body.is_object() || body.size() != members.size()) return false;
  std::size_t index = 0;
  for (const auto& [name, value] : body.items()) {
    // Comparing by position relies on Json keeping the order of the text: the account members are
    // not in alphabetical order.
    if (name != members[index++] || !value.is_string()) return false;
  }
  std::string input;
  for (const std::string& part : checksumParts(body)) {
    // Parts a, b and c are hashed as "a|b|c".
    input += (input.empty() ? "" : "|") + part;
  }
  return Text(body, "checksum") == Md5Hex(input);
}

// The checksum leaves out version, which only has to be present and a text.
bool SetupEnvelopeAccepted(const Json& body) {
  return WellFormed(body, {"checksum", "deviceId", "deviceUsername", "sessionId", "version"},
                    [](const Json& valid) {
                      return std::vector<std::string>{Text(valid, "deviceUsername"),
                                                      Text(valid, "deviceId"),
                                                      Text(valid, "sessionId")};
                    });
}

// The two labels enter the checksum but are not members of the envelope, so the sender must know
// them. The returned check keeps only the pointer to the setting name, which must therefore
// outlive it; the callers pass literals.
std::function<bool(const Json&)> AccountEnvelopeCheck(const char* labelSetting) {
  return [labelSetting](const Json& body) {
    return WellFormed(body, {"checksum", "key", "deviceId", "sessionId", "z_acc"},
                      [labelSetting](const Json& valid) {
                        return std::vector<std::string>{
                            Text(valid, "z_acc"),           Text(valid, "key"),
                            Text(valid, "deviceId"),        Text(valid, "sessionId"),
                            Label("service.providerLabel"), Label(labelSetting)};
                      });
  };
}

}  // namespace

// The old values are copied before ApiBaseUrl changes, so that the destructor can restore them.
FakeVintraService::FakeVintraService() : previousValues_(CurrentProcessValues()) {
  ProcessValues pointed = previousValues_;
  pointed.ApiBaseUrl = server_.origin();
  SetProcessValues(pointed);

  setAnswer(standardAnswer());
  // Written without lock_, before the handlers that read answers_ are registered.
  answers_[kAddPath] = answers_[kRemovePath] = "ok";
  const Settings& settings = Settings::instance();
  acceptEnvelopes(kSetupPath, settings.setupRequestPair(), SetupEnvelopeAccepted);
  acceptEnvelopes(kAddPath, settings.accountRequestPair(),
                  AccountEnvelopeCheck("service.addLabel"));
  acceptEnvelopes(kRemovePath, settings.accountRequestPair(),
                  AccountEnvelopeCheck("service.removeLabel"));
  server_.serve(std::string("/resources/") + kResourceName, kResourceBody);
}

// Runs before the members are destroyed, so the process stops pointing at the server while it
// still exists.
FakeVintraService::~FakeVintraService() { SetProcessValues(previousValues_); }

// The hash is computed from the body that the server hands out, and the address leads to that same
// server, so a download matches its listed hash.
Json FakeVintraService::standardAnswer() const {
  const std::string resourcePath = std::string("/resources/") + kResourceName;
  return {
      {"settings",
       {{"CLIENT_V3_VERSION", {{"valueString", "v3.0.18"}}},
        {"DMG_CONF_UI_SCRIPT", {{"valueString", "/* boss page script */"}}}}},
      {"urls",
       {{"FacebookAdmin", kAdminContactUrl},
        {"UserAgent", kUserAgent},
        {"Zing_User_Agent", kZingUserAgent}}},
      {"session",
       {{"key", kKey},
        {"resources", Json::array({{{"name", kResourceName},
                                    {"hash", Md5Hex(kResourceBody)},
                                    {"url", server_.url(resourcePath).toStdString()}}})},
        {"ui", {{"theme", "dark"}}},
        {"api", {{"version", 2}}},
        {"dashboard",
         {{"title", "Trang ch\u1EE7"},
          {"notice", "B\u1EA3o tr\u00EC 22h"},
          {"accountLimit", 20}}}}},
  };
}

// Leaves the locking to setRawAnswer; taking lock_ here as well would deadlock, as the mutex is
// not recursive.
void FakeVintraService::setAnswer(const Json& answer) {
  setRawAnswer(
      EncryptText(QString::fromStdString(answer.dump()), Settings::instance().setupAnswerPair())
          .toStdString());
}

void FakeVintraService::setRawAnswer(const std::string& body) {
  const std::lock_guard guard(lock_);
  answers_[kSetupPath] = body;
}

// Returns a copy, so the caller can read it while further requests are recorded. A path without
// accepted envelopes gives an empty list.
std::vector<Json> FakeVintraService::envelopes(const std::string& path) const {
  const std::lock_guard guard(lock_);
  const auto found = envelopes_.find(path);
  return found == envelopes_.end() ? std::vector<Json>{} : found->second;
}

int FakeVintraService::refusedCount() const {
  const std::lock_guard guard(lock_);
  return refused_;
}

void FakeVintraService::acceptEnvelopes(const std::string& path, const CipherPair& pair,
                                        std::function<bool(const Json&)> check) {
  // The handler outlives this call, so it holds its own copies of path, pair and check.
  server_.on(
      "POST", path,
      [this, path, pair, check](const httplib::Request& request, httplib::Response& response) {
        const std::optional<Json> body = Decipher(request.body, pair);
        // Taken after deciphering, which touches no shared state, and held until the answer is
        // set, so recording and answering form one step.
        const std::lock_guard guard(lock_);
        if (!body || !check(*body)) {
          ++refused_;
          response.status = 400;
          response.set_content("bad envelope", "text/plain");
          return;
        }
        envelopes_[path].push_back(*body);
        response.set_content(answers_[path], "text/plain");
      });
}

}  // namespace vintra

#pragma once

#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/cipher_pair.h"
#include "base/process_settings.h"
#include "codec/json_lookup.h"
#include "support/https_test_server.h"

namespace vintra {

// Vintra's remote service as tests need it: a real HTTPS server on 127.0.0.1, pinned, that
// ApiBaseUrl points at while the fake lives (the process values in place before are put back
// afterwards). Like the real service it deciphers every envelope with its operation's pair and
// checks the checksum and the members: a bad envelope gets 400 and is not recorded.
//   "/api/setup"               answered with answer() enciphered under the start-up answer pair
//   "/api/zusername/add"       recorded, answered "ok"
//   "/api/zusername/remove"    recorded, answered "ok"
//   "/resources/proxyv2.bin"   the one game resource that the standard answer lists
class FakeVintraService {
 public:
  static constexpr char kKey[] = "key-7f3a9c";
  static constexpr char kResourceName[] = "proxyv2.bin";
  static constexpr char kResourceBody[] = "proxy resource bytes";
  static constexpr char kUserAgent[] = "Service user agent/1.0";
  static constexpr char kZingUserAgent[] = "Service Zing user agent/1.0";
  static constexpr char kAdminContactUrl[] = "https://admin.example/contact";

  FakeVintraService();
  ~FakeVintraService();
  FakeVintraService(const FakeVintraService&) = delete;
  FakeVintraService& operator=(const FakeVintraService&) = delete;

  // A complete start-up answer: version v3.0.18, the three addresses, and a session with kKey,
  // the one resource, ui and api objects and dashboard values. The fake answers it until told
  // otherwise.
  Json standardAnswer() const;
  // The start-up answer from now on, enciphered as the service does.
  void setAnswer(const Json& answer);
  // The start-up answer body from now on, exactly as given (not enciphered).
  void setRawAnswer(const std::string& body);

  // The deciphered envelopes accepted on the path, in order.
  std::vector<Json> envelopes(const std::string& path) const;
  // Requests on envelope paths that were refused.
  int refusedCount() const;

  HttpsTestServer& server() { return server_; }

 private:
  // Records the POSTs on the path whose body deciphers under the pair into JSON that the check
  // accepts, and answers them from answers_; refuses the others.
  void acceptEnvelopes(const std::string& path, const CipherPair& pair,
                       std::function<bool(const Json&)> check);

  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  ProcessValues previousValues_;

  mutable std::mutex lock_;
  std::map<std::string, std::string> answers_;  // by path
  std::map<std::string, std::vector<Json>> envelopes_;
  int refused_ = 0;
};

}  // namespace vintra

/*
 * Makes the libcurl handles, limiting their protocols before anything else is set.
 */
#include "net/curl_global.h"

#include <mutex>

#include "net/tls_trust.h"

namespace vintra {

namespace {

// Threads may ask for their first handle together; call_once makes the others wait until the
// initialisation is done.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlEasyHandle NewCurlHandle(CurlProtocols protocols) {
  InitCurlOnce();
  CurlEasyHandle handle(curl_easy_init());
  if (!handle) return handle;
  CURL* const curl = handle.get();
  const char* const allowed = protocols == CurlProtocols::HttpsOnly ? "https" : "http,https";
  const bool limited = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, allowed) == CURLE_OK &&
                       curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, allowed) == CURLE_OK;
  // Gives up instead of returning an unrestricted handle; the unique_ptr frees it.
  if (!limited) return {};
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  ApplyTlsTrust(curl);
  return handle;
}

}  // namespace vintra

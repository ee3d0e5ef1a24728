#pragma once

#include <curl/curl.h>

#include <memory>

namespace vintra {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;

// The protocols a handle may speak, for its request and for every redirect.
enum class CurlProtocols {
  HttpsOnly,     // Vintra's own exchanges: an answer cannot send them to plain http or elsewhere
  HttpAndHttps,  // the game movie's requests, to hosts of any age
};

// A new libcurl easy handle with what every transfer of Vintra's shares: the protocols given (never
// file: or any other), the certificate checks of tls_trust.h, and no signals, since transfers run
// on other threads than the UI's. libcurl is initialised for the process before the first handle.
// Null when libcurl cannot make a handle or refuses one of these options.
CurlEasyHandle NewCurlHandle(CurlProtocols protocols = CurlProtocols::HttpsOnly);

}  // namespace vintra

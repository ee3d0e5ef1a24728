#pragma once

#include <curl/curl.h>

#include <memory>

namespace vintra {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;

// A new libcurl easy handle with what every transfer of Vintra's shares: https only, for the
// request and for every redirect (an answer cannot send it to plain http, file: or any other
// protocol), the certificate checks of tls_trust.h, and no signals, since transfers run on pool
// threads. libcurl is initialised for the process before the first handle. Null when libcurl
// cannot make a handle or refuses one of these options.
CurlEasyHandle NewCurlHandle();

}  // namespace vintra

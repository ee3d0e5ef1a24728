#pragma once

#include <QByteArray>

#include "codec/service_envelope.h"

namespace vintra {

// The service's answer to a post: its HTTP status and body.
struct ServiceAnswer {
  int status = 0;
  QByteArray body;
  // Whether the service took the request (a 2xx status).
  bool accepted() const { return status >= 200 && status < 300; }
};

// Enciphers the envelope under the operation's pair and POSTs it with a fresh client to
// ApiBaseUrl() + the operation's path. Returns the answer, whatever its status; a request that
// gets no answer raises HttpTransportError.
ServiceAnswer PostEnvelope(const EnvelopeOperation& operation, const ServiceEnvelope& envelope);

}  // namespace vintra

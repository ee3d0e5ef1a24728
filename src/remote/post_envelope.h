#pragma once

#include <QByteArray>

#include "codec/service_envelope.h"

namespace vintra {

// Enciphers the envelope under the operation's pair and POSTs it with a fresh client to
// ApiBaseUrl() + the operation's path. Returns the answer body, whatever its status; a request
// that gets no answer raises HttpTransportError.
QByteArray PostEnvelope(const EnvelopeOperation& operation, const ServiceEnvelope& envelope);

}  // namespace vintra

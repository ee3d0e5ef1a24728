#pragma once

#include <httplib.h>

#include "codec/json_lookup.h"

namespace vintra::service {

// Answers with the value as pure-ASCII JSON (status 200).
void AnswerJson(httplib::Response& response, const Json& value);

}  // namespace vintra::service

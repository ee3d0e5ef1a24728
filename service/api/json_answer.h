#pragma once

#include "codec/json_lookup.h"
#include "service/http/http_answer.h"

namespace vintra::service {

// Answers with the value as pure-ASCII JSON (status 200).
void AnswerJson(HttpAnswer& response, const Json& value);

}  // namespace vintra::service

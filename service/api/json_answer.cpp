/*
 * Serialises a JSON value and sets it as the body of an answer.
 */
#include "service/api/json_answer.h"

#include "codec/ascii_json.h"

namespace vintra::service {

void AnswerJson(HttpAnswer& response, const Json& value) {
  response.setContent(WriteAsciiJson(value), "application/json");
}

}  // namespace vintra::service

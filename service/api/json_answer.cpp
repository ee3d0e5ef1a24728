#include "service/api/json_answer.h"

#include "codec/ascii_json.h"

namespace vintra::service {

void AnswerJson(httplib::Response& response, const Json& value) {
  response.set_content(WriteAsciiJson(value), "application/json");
}

}  // namespace vintra::service

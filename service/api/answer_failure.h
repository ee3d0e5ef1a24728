#pragma once

#include <exception>

#include "service/http/http_answer.h"
#include "service/http/http_request.h"

namespace vintra::service {

// The exception handler of every server of the service: a refused request (BadRequest) gets 400
// and the reason; anything else is the service's fault: 500, with the details on standard error
// only.
void AnswerFailure(const HttpRequest& request, HttpAnswer& response, std::exception_ptr failure);

}  // namespace vintra::service

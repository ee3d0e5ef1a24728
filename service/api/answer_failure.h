#pragma once

#include <httplib.h>

#include <exception>

namespace vintra::service {

// The exception handler of every server of the service: a refused request (BadRequest) gets 400
// and the reason; anything else is the service's fault: 500, with the details on standard error
// only.
void AnswerFailure(const httplib::Request& request, httplib::Response& response,
                   std::exception_ptr failure);

}  // namespace vintra::service

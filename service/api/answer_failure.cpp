/*
 * Turns a stored exception into an answer by throwing it again and letting its type choose the
 * status and text.
 */
#include "service/api/answer_failure.h"

#include <iostream>

#include "base/masked_address.h"
#include "service/api/bad_request.h"

namespace vintra::service {

void AnswerFailure(const HttpRequest& request, HttpAnswer& response, std::exception_ptr failure) {
  try {
    // The pointer must not be null: rethrow_exception requires a held exception.
    std::rethrow_exception(failure);
  } catch (const BadRequest& refusal) {
    response.status = 400;
    response.setContent(refusal.what(), "text/plain; charset=utf-8");
  } catch (const std::exception& error) {
    std::cerr << "vintra-service: " << request.method << ' ' << MaskedAddress(request.path)
              << " failed: " << error.what() << std::endl;
    response.status = 500;
    response.setContent("Internal error", "text/plain");
  }
}

}  // namespace vintra::service

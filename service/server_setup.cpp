#include "service/server_setup.h"

#include "service/access_log.h"
#include "service/api/answer_failure.h"

namespace vintra::service {

void SetUpServer(httplib::SSLServer& server, std::size_t largestBody, ConnectionGuard& guard,
                 std::ostream& accessLog) {
  server.set_payload_max_length(largestBody);
  server.set_exception_handler(AnswerFailure);
  guard.protect(server, largestBody);
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [&guard](const httplib::Request& request, httplib::Response& response) {
        return guard.screenError(request, response);
      }));
  InstallAccessLog(server, accessLog,
                   [&guard](const httplib::Request& request, httplib::Response& response) {
                     return guard.screenHead(request, response);
                   });
}

}  // namespace vintra::service

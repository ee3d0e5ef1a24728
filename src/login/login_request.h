#pragma once

#include <QString>

#include "login/publisher_config.h"
#include "net/vintra_id_http.h"

namespace vintra {

// The publisher's login form for the (already lower-cased) name: u, p, u1, fp, apikey, pid and
// sendbtn, then token and imgcode when a captcha text was typed.
TVintraIdHTTP::FormFields LoginFormFields(const QString& name, const QString& password,
                                          const QString& captcha, const PublisherConfig& config);

// Where the login form is posted: the SSO host's "/alogin".
QString LoginPostAddress(const PublisherConfig& config);

// Prepares a fresh client for the login post: the publisher's User-Agent, and the Origin and
// Referer of the ID host's login page.
void PrepareLoginClient(TVintraIdHTTP& client, const PublisherConfig& config);

}  // namespace vintra

#pragma once

#include <QString>
#include <QUrl>

namespace vintra {

// Whether the address is a valid http or https address with a host.
bool IsWebAddress(const QUrl& url);

// "scheme://host:port" of a web address, the host in lower case and the port written even when it
// is the scheme's default (80 for http, 443 for https), so equal origins give equal texts.
QString WebOriginOf(const QUrl& url);

}  // namespace vintra

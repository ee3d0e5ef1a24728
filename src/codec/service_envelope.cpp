#include "codec/service_envelope.h"

#include "codec/ascii_json.h"
#include "codec/md5.h"

namespace vintra {

QString ServiceEnvelope::checksumInput() const { return checksumParts.join(QLatin1Char('|')); }

std::string ServiceEnvelope::plainText() const {
  Json body = Json::object();
  body["checksum"] = Md5Text(checksumInput()).toStdString();
  for (const auto& [name, value] : members.items()) body[name] = value;
  return WriteAsciiJson(body);
}
}  // namespace vintra

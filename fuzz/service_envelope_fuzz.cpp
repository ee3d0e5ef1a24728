#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "codec/service_envelope.h"
#include "codec/text_cipher.h"
#include "service/api/bad_request.h"
#include "service/api/received_envelope.h"
#include "service/storage/buffs_json.h"

// What a client posts to the service's enveloped operations, and the buff lists it stores from
// them. Any body, as it arrives or once deciphered, must open or be refused with BadRequest, and so
// must every member a handler asks for. An envelope written as the launcher writes it must open to
// the texts it was given, with a checksum that matches. A stored buff list must read back as it
// was written.
namespace {

using vintra::Json;
using vintra::service::BadRequest;
using vintra::service::ReceivedEnvelope;

const vintra::CipherPair kPair{QByteArray(32, '\x5a'), QByteArray(16, '\x17')};

// At most `most` UTF-16 units, never half a surrogate pair.
QString Shortened(const QString& text, qsizetype most) {
  QString shortened = text.left(most);
  if (!shortened.isEmpty() && shortened.back().isHighSurrogate()) shortened.chop(1);
  return shortened;
}

void AskEveryMember(const std::string& body) {
  try {
    const ReceivedEnvelope envelope = ReceivedEnvelope::open(body, kPair);
    for (const char* member : {"checksum", "key", "username", "id", "buffs"}) {
      try {
        envelope.text(member);
      } catch (const BadRequest&) {
      }
      try {
        envelope.texts(member, 200, 64);
      } catch (const BadRequest&) {
      }
    }
    envelope.verifyChecksum({QStringLiteral("a"), QStringLiteral("b")});
  } catch (const BadRequest&) {
  }
}

// Each line of the input is one text of the envelope, in the checksum and as a member; the first
// three also make a list.
void CheckWrittenEnvelope(const QString& input) {
  QStringList texts = input.split(QLatin1Char('\n')).mid(0, 8);
  for (QString& text : texts) text = Shortened(text, 256);
  vintra::ServiceEnvelope written{texts, Json::object()};
  for (qsizetype at = 0; at < texts.size(); ++at) {
    written.members["t" + std::to_string(at)] = texts[at].toStdString();
  }
  QStringList listed = texts.mid(0, 3);
  Json list = Json::array();
  for (QString& item : listed) list.push_back((item = Shortened(item, 64)).toStdString());
  written.members["list"] = list;
  const QString body = vintra::EncryptText(QString::fromStdString(written.plainText()), kPair);
  const ReceivedEnvelope envelope = ReceivedEnvelope::open(body.toStdString(), kPair);
  for (qsizetype at = 0; at < texts.size(); ++at) {
    if (envelope.text(("t" + std::to_string(at)).c_str()) != texts[at]) __builtin_trap();
  }
  if (envelope.texts("list", 3, 64) != listed) __builtin_trap();
  envelope.verifyChecksum(texts);
}

void CheckBuffs(const QString& input) {
  QStringList buffs;
  try {
    buffs = vintra::service::ReadBuffsJson(input);
  } catch (const vintra::JsonParseError&) {
    return;
  } catch (const vintra::JsonLookupError&) {
    return;
  }
  if (vintra::service::ReadBuffsJson(vintra::service::WriteBuffsJson(buffs)) != buffs) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
  AskEveryMember(raw);
  AskEveryMember(vintra::EncryptText(text, kPair).toStdString());
  CheckWrittenEnvelope(text);
  CheckBuffs(text);
  return 0;
}

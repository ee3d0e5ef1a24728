#include "codec/flash_packet.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vintra {
namespace {

// Whitespace-only text is kept everywhere, so a string argument of blanks reads back unchanged.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// One line, no declaration, no indentation.
constexpr unsigned kWriteOptions = pugi::format_raw | pugi::format_no_declaration;

void Load(pugi::xml_document& document, const QByteArray& utf8) {
  const pugi::xml_parse_result result =
      document.load_buffer(utf8.constData(), utf8.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    throw XmlError(QStringLiteral("Invalid XML request: %1 at offset %2")
                       .arg(QString::fromUtf8(result.description()))
                       .arg(result.offset));
  }
}

// Collects the serialised request. The raw format adds no line breaks of its own, so the only
// ones left are inside argument texts; writing those as character references keeps the request
// on one line without changing what it says.
class SingleLineWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    for (const char c : std::string_view(static_cast<const char*>(data), size)) {
      if (c == '\n') {
        text_ += "&#10;";
      } else if (c == '\r') {
        text_ += "&#13;";
      } else {
        text_ += c;
      }
    }
  }

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The text of an argument element: its text and CDATA pieces joined. An element inside it
// (an object or array argument) has no single text.
QString TextContent(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_element) {
      throw XmlError(QStringLiteral("Argument '%1' holds elements and has no text")
                         .arg(QString::fromUtf8(element.name())));
    }
    text += child.value();
  }
  return QString::fromUtf8(text);
}

void CheckWritableName(const QString& name) {
  for (const QChar c : {QChar(u'"'), QChar(u'&'), QChar(u'<')}) {
    if (name.contains(c)) {
      throw XmlError(
          QStringLiteral("Invoke name '%1' is not supported: it holds '%2'").arg(name, QString(c)));
    }
  }
}

}  // namespace

TFlashPacket TFlashPacket::Create(const QString& name) {
  TFlashPacket packet;
  packet.InvokeName = name;
  return packet;
}

TFlashPacket TFlashPacket::FromXML(const QString& input) {
  pugi::xml_document document;
  Load(document, input.toUtf8());

  const pugi::xml_node invoke = document.document_element();
  const pugi::xml_attribute name = invoke.attribute("name");
  if (!name) {
    throw XmlError(QStringLiteral("Request element '%1' has no 'name' attribute")
                       .arg(QString::fromUtf8(invoke.name())));
  }
  const pugi::xml_node argumentList = invoke.find_child(
      [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
  if (!argumentList) {
    throw XmlError(QStringLiteral("Request '%1' has no arguments element")
                       .arg(QString::fromUtf8(name.value())));
  }

  TFlashPacket packet = Create(QString::fromUtf8(name.value()));
  // Text between argument elements is layout, not an argument.
  for (const pugi::xml_node& element : argumentList.children()) {
    if (element.type() != pugi::node_element) continue;
    const QString key = QString::fromUtf8(element.name());
    const QString text = TextContent(element);
    packet.arguments.append({key, text.isEmpty() ? key : text});
  }
  return packet;
}

void TFlashPacket::AddString(const QString& value) {
  arguments.append({QStringLiteral("string"), value});
}

QString TFlashPacket::GetString() {
  if (Index < 0 || Index >= arguments.size()) return {};
  return arguments[Index++].Value;
}

QString TFlashPacket::ToString() const {
  CheckWritableName(InvokeName);
  pugi::xml_document document;
  Load(document,
       QStringLiteral(R"(<invoke name="%1" returntype="xml"><arguments></arguments></invoke>)")
           .arg(InvokeName)
           .toUtf8());

  pugi::xml_node argumentList = document.document_element().first_child();
  for (const Argument& argument : arguments) {
    argumentList.append_child(argument.Key.toUtf8().constData())
        .text()
        .set(argument.Value.toUtf8().constData());
  }

  SingleLineWriter writer;
  document.save(writer, "", kWriteOptions, pugi::encoding_utf8);
  return QString::fromUtf8(writer.text());
}

}  // namespace vintra

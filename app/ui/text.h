// Texts at the Qt boundary. Records, SysEx messages and the texts made from
// them (names, value texts) are byte strings in the Latin-1 character set:
// each byte is the character of the same code point ("\xBA" is the degree
// sign U+00BA). They become QStrings only here, when a widget shows them, and
// a text typed by the user goes back the same way.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pel::ui {

inline QString TextFromBytes(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters outside Latin-1 become "?".
inline std::string BytesFromText(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace pel::ui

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

// A name or list row for a list, grid or caption: control bytes (a damaged
// bank holds them) show as blanks, one for each, so rows keep their columns.
inline QString NameFromBytes(std::string_view bytes) {
  QString s = TextFromBytes(bytes);
  for (QChar& c : s)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) c = QLatin1Char(' ');
  return s;
}

// Characters outside Latin-1 become "?".
inline std::string BytesFromText(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace pel::ui

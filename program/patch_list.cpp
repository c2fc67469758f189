/*
 * Turns one bank of the image into plain text with CRLF line ends. Each bank listing writes a
 * title and a blank line, adds a row from Line for each of 128 programs or combinations, and
 * passes the result through Finish, which removes zero bytes and limits the size. ShownExportText
 * separately shortens a finished text for display.
 */
#include "program/patch_list.h"

#include <algorithm>

#include "app/bytes.h"
#include "app/text_helpers.h"

namespace pel {

namespace {

std::string Line(int n, const Bytes& record, int categoryOffset, const std::array<std::string, 16>& names,
                 bool categories) {
  // Cut or padded to exactly 16 characters so that the category column lines up.
  std::string name = record.substr(0, 16);
  name.resize(16, ' ');
  std::string line = Digits3(n) + "  " + name;
  if (categories) {
    // The offset counts from 1. An offset of 0 or a record too short to reach it falls back to
    // category 0, and the remainder keeps the index within the 16 names: a byte of 53 gives 5.
    const int c = record.size() >= static_cast<std::size_t>(categoryOffset) && categoryOffset > 0
                      ? rec::Get(record, categoryOffset) % 16
                      : 0;
    line += "    [ " + Trimmed(names[static_cast<std::size_t>(c)]) + " ]";
  }
  return line + "\r\n";
}

std::string Finish(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  // A text of exactly 60000 characters stays whole; a longer one is cut to 60000.
  if (text.size() > 59999) text.resize(60000);
  return text;
}

}  // namespace

std::string ProgramBankListing(const TritonImage& image, const ModelProfile& p, int bank, char letter, bool categories) {
  std::string text = std::string("Program Bank ") + letter + "\r\n\r\n";
  for (int n = 0; n < 128; ++n)
    text += Line(n, image.Program(bank, n), p.Program.CategoryOffset, p.ProgramCategoryNames, categories);
  return Finish(text);
}

std::string CombiBankListing(const TritonImage& image, const ModelProfile& p, int bank, char letter, bool categories) {
  std::string text = std::string("Combination Bank ") + letter + "\r\n\r\n";
  for (int n = 0; n < 128; ++n)
    text += Line(n, image.Combi(bank, n), p.Combi.CategoryOffset, p.CombiCategoryNames, categories);
  return Finish(text);
}

std::string GmBankTitle(int g) {
  if (g == 0) return " Bank GM (g) ";
  if (g == 10) return " Bank GM g(d) ";
  return " Bank GM g(" + std::to_string(g) + ") ";
}

std::string GmBankListing(const TritonImage& image, const ModelProfile& p, int g, bool categories) {
  const int bank = GmImageBank(p, g);  // -1: a bank the model has not
  std::string text = GmBankTitle(g) + "\r\n\r\n";
  // With bank -1 the loop never runs, so the listing is the title alone.
  for (int n = 0; n < 128 && bank >= 0; ++n) {
    std::string line = Line(n + 1, image.Program(bank, n), p.Program.CategoryOffset, p.ProgramCategoryNames, categories);
    text += line;
  }
  return Finish(text);
}

std::string ShownExportText(const std::string& text) {
  if (text.size() <= 32000) return text;
  return text.substr(0, 32000) + "\r\n--------------Cut--------------";
}

}  // namespace pel

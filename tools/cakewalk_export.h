// Cakewalk instrument definitions (.ins): the patch names of every bank of
// the image, the GM set and the GM drum kits, and the note names of one drum
// kit. Pure text builders; the writing lives in tools/export_services.h.
#pragma once

#include <string>
#include <vector>

namespace pel {

struct ModelProfile;
class TritonImage;

// The file kind of the Cakewalk instrument file dialog.
inline constexpr int kFileKindCakewalkIns = 37;

// Pieces both export texts are built of: the CR LF line end, a character
// code as a one-letter text, NUL bytes shown as blanks.
inline constexpr const char* kCrLf = "\r\n";
std::string LetterText(int code);
void BlankZeros(std::string& s);

// The first 16 characters of a record (fewer for a shorter one).
std::string ExportRecordName(const std::string& record);
// The 128 GM program names, program 1 first.
const std::vector<std::string>& GmProgramNames();

std::string CakewalkSeparatorLine();  // "; " and 70 hyphens
std::string CakewalkProgramBankNames(const TritonImage& image, const ModelProfile& p);
std::string CakewalkCombiBankNames(const TritonImage& image, const ModelProfile& p);
std::string CakewalkGmProgramNames(const ModelProfile& p);
std::string CakewalkGmDrumKitNames(const ModelProfile& p);
std::string CakewalkInstrumentDefinitions(const ModelProfile& p);

// The whole instrument file, CR LF line ends.
std::string BuildCakewalkInstrumentText(const TritonImage& image, const ModelProfile& p);

// The note-name file of one drum kit: `caption` is the kit's display name
// (trailing blanks are dropped), lowLayerTexts the 128 low-layer sample texts
// of the kit's notes (memory prefix, three-digit number, a blank, the name).
std::string BuildCakewalkDrumKitText(const std::string& caption, const std::vector<std::string>& lowLayerTexts);

// A kit caption offered as a file name: trailing blanks dropped, path
// separators and control characters left out.
std::string DrumKitFileNameOfCaption(const std::string& caption);

}  // namespace pel

// File commands of the bank and editor windows that go through the file
// dialog: loading and saving single items.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

class FileDialog;
class Prompts;
struct ModelProfile;
struct TritonImage;

// Asks for a single program file (kind 38 when isMoss, else kind 1) and reads
// it; a file that is not a program of the model brings the dialog back, until
// one is taken (true, record set) or the dialog is cancelled (false). The
// length decides, not the dialog: a MOSS program loads from kind 1 too. The
// caller sends the record as the current program.
bool LoadSingleProgramFile(FileDialog& dialog, const ModelProfile& p, bool isMoss, Bytes& record);
// The same for a single combination (kind 3).
bool LoadSingleCombiFile(FileDialog& dialog, const ModelProfile& p, Bytes& record);
// Asks for a single drum kit file (kind 23); a 4112-byte file becomes kit
// `kit` of the image. Any other file, or Cancel, changes nothing.
bool LoadSingleDrumKitFile(FileDialog& dialog, TritonImage& image, int kit);

// Saves one program (kind 2, or 39 for a MOSS program; the program's name is
// the proposed file name): raw, or the current-program dump when the chosen
// name ends in ".syx". A failed write is shown and the old file kept.
bool SaveSingleProgramFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record);
// The same for one combination (kind 4).
bool SaveSingleCombiFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record);

// A record's name as a file name: the first 16 characters without trailing
// blanks, with characters a file name cannot hold replaced by "_".
std::string RecordFileName(std::string_view record);

}  // namespace pel

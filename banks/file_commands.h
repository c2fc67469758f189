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
class TritonImage;

// The road every single-item load takes (programs, MOSS programs,
// combinations, drum kits, MFX, global settings): the open chooser of `kind`
// until a chosen file is taken (true) or the chooser is cancelled (false).
// `take` gets the whole file and says whether it took it; it changes nothing
// when it does not. A file not taken says why in the message window before
// the chooser comes back: one that cannot be read or is larger than any part
// file (FileUnreadableMessage, FileTooLargeMessage), one of no bytes
// (FileEmptyMessage), one of another form (SingleItemRefusedMessage with
// `what`: "single program of the Triton Studio"). `chosen` (when given)
// takes the path of the file taken. The phantom banks' Load Bank Data reads
// its bank files the same way. `detail` (when given) is what `take` said of
// a file of another form it refused ("it looks like 216 patterns"), for its
// message; `fault` (when given and not empty) what it said of a file of the
// item's form whose record it refused ("the type of insert effect 1 is 117
// (effect types run to 102)", "in program 005, ..."): that message names the
// fault, not the file's length (FileRecordRefusedMessage).
bool LoadSingleItemFile(FileDialog& dialog, Prompts& prompts, int kind, const std::string& what,
                        const std::function<bool(const Bytes& file)>& take, std::string* chosen = nullptr,
                        const std::string* detail = nullptr, const std::string* fault = nullptr);
// The message of a file of another form on a single-item load: the file,
// what it is not and its length (the length decides), what more there is to
// say of it (`detail`: "it looks like 64 drum kits"), and that it was not
// loaded.
std::string SingleItemRefusedMessage(const std::string& path, const std::string& what, std::size_t length,
                                     const std::string& detail = {});
// The message of a file of its kind's form (its length is right) that is
// not loaded for what a record holds: the file and `fault`, the record named
// as the windows name its slot when the slot is known ("in program C005,
// the type of insert effect 1 is 117 (effect types run to 102)"), else by
// its place in the file ("in drum kit 003 of its 64, key 60: ...").
std::string FileRecordRefusedMessage(const std::string& path, const std::string& fault);

// Asks for a single program file (kind 38 when isMoss, else kind 1) and reads
// it (LoadSingleItemFile): a file that is not a program of the model says
// why and brings the dialog back, until one is taken (true, record set) or
// the dialog is cancelled (false). The length decides, not the dialog: a
// MOSS program loads from kind 1 too. The caller sends the record as the
// current program.
bool LoadSingleProgramFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, bool isMoss, Bytes& record);
// The same for a single combination (kind 3).
bool LoadSingleCombiFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, Bytes& record);
// Asks for a single drum kit file (kind 23) the same way; a 4112-byte file
// becomes kit `kit` of the image. Cancel changes nothing.
bool LoadSingleDrumKitFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, TritonImage& image, int kit);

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

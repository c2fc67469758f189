/*
 * Builds default records by appending fixed pieces in order, so the place of each field depends on
 * the length of everything before it. Programs and combis are a 16-character name, one or five IFX
 * blocks and a tail. The model code changes only the number of IFX blocks and the end of the
 * global record.
 */
#include "app/initial_records.h"

#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {
namespace {

// n must not be negative: the cast would turn it into an enormous length.
Bytes Zeros(int n) { return Bytes(static_cast<std::size_t>(n), '\0'); }

// Makes a fixed-width field: longer text is cut, shorter text filled with blanks.
// "Bell/Mallet/Perc" has 16 characters and fills its field with no blank after it.
Bytes Padded(std::string_view text, int width) {
  Bytes s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// Programs and combis share this block and the next, so a change alters the defaults of both.
Bytes InitialMfx1() {
  return rec::Of({20, 6, 115, 110, 61, 38, 0, 4, 18, 81, 57, 74, 36, 200, 120, 4, 16, 64, 0, 15});
}
Bytes InitialMfx2() {
  return rec::Of({23, 26, 60, 20, 0, 0, 54, 0, 0, 8, 19, 25, 0, 0, 0, 0, 53, 64, 0, 0});
}

// Program bytes from the first master-effect block to the end (404 bytes),
// the same on every model.
Bytes ProgramTail() {
  // 94 bytes before OSC 1, 154 for each OSC and the 2-byte trailer make the 404; a number added or
  // lost shifts every field after it.
  Bytes s;
  s += InitialMfx1();
  s += InitialMfx2();
  s += rec::Of({65, 95, 0, 127});                                       // MFX routing
  s += rec::Of({14, 248, 7, 8, 3, 138, 41, 0, 0, 0});                   // EQ
  s += rec::Of({0, 0, 120, 0});                                         // arpeggio settings
  s += rec::Of({36, 4, 101, 128, 0, 11, 127, 0, 127, 1});               // arpeggio
  s += rec::Of({32, 1, 0, 0, 0, 0, 3, 7, 144, 2, 3, 4});                // common
  s += rec::Of({0, 20, 0, 20, 20, 0, 38, 0, 15, 0, 14, 0, 0, 0});       // pitch EG
  // OSC 1
  s += rec::Of({0, 0, 0, 127, 0, 0, 0, 127, 0, 1, 2, 127});
  s += rec::Of({130, 31, 0, 0, 9, 0, 5, 36, 14, 254});
  s += rec::Of({130, 65, 0, 0, 8, 0, 14, 6, 19, 20});
  s += rec::Of({0, 0, 0, 0, 27, 115, 10, 0, 15, 0, 0, 0, 0, 22, 2, 254, 0, 0, 10, 0, 17, 0, 17, 0});
  s += rec::Of({0, 99, 0, 20, 45, 20, 17, 17});
  s += rec::Of({0, 34, 27, 0, 18, 250, 32, 59, 0, 0, 0, 0, 208, 0, 0});
  s += rec::Of({0, 0, 18, 0, 17}) + Zeros(10);
  s += rec::Of({99, 73, 95, 98, 47, 99, 18, 88, 53, 212, 5, 16, 6, 49, 15, 234, 15, 5});
  s += rec::Of({59, 48, 77, 157});
  s += rec::Of({127, 57, 0, 0, 0, 0, 20, 0, 39, 70});
  s += rec::Of({98, 83, 99, 64, 49, 96, 0, 41, 8, 199, 15, 239, 15, 17, 124, 29, 16, 0});
  s += rec::Of({48, 8, 70, 4});
  s += rec::Of({0, 64, 14, 0, 127, 127});
  // OSC 2
  s += rec::Of({0, 0, 0, 127, 0, 0, 0, 127, 0, 1, 1, 127});
  s += rec::Of({0, 70, 0, 0, 0, 0, 14, 0, 19, 0});
  s += rec::Of({0, 70, 0, 0, 0, 0, 14, 0, 19, 0});
  s += rec::Of({0, 0, 0, 0, 17, 0, 10, 0, 15, 0, 0, 0, 0, 22, 2, 254, 0, 0, 0, 0, 17, 0, 17, 0});
  s += rec::Of({0, 99, 0, 15, 0, 24, 17, 17});
  s += rec::Of({99, 0, 18, 0, 17}) + Zeros(10);
  s += rec::Of({0, 0, 18, 0, 17}) + Zeros(10);
  s += rec::Of({0, 0, 99, 20, 99, 20, 99, 20, 0, 0, 0, 0, 6, 0, 15, 0, 15, 0});
  s += rec::Of({48, 0, 72, 0});
  s += rec::Of({127, 0, 17, 0, 0, 0, 20, 0, 20, 0});
  s += rec::Of({0, 0, 99, 20, 99, 20, 99, 20, 10, 0, 15, 0, 15, 0, 0, 0, 0, 0});
  s += rec::Of({48, 0, 72, 0});
  s += rec::Of({0, 64, 14, 0, 127, 127});
  s += rec::Of({0, 0});  // trailer
  return s;
}

Bytes CombiTail() {
  Bytes s;
  s += InitialMfx1();
  s += InitialMfx2();
  s += rec::Of({0, 0, 0, 127});                                  // MFX routing
  s += rec::Of({0, 0, 1, 24, 48, 98, 48, 0, 0, 16, 0, 8});       // EQ
  s += rec::Of({120, 0});                                        // arpeggiator common
  s += rec::Of({0, 20, 100, 52, 0, 10, 59, 0, 127, 1});          // arpeggiator A
  s += rec::Of({0, 12, 100, 120, 39, 3, 59, 0, 127, 1});         // arpeggiator B
  s += rec::Of({0, 0, 0, 0, 4, 7, 144, 2, 3, 4});                // common
  for (int t = 1; t <= 8; ++t) {
    // The eight 28-byte blocks differ in three bytes: c runs 16, then 1 to 7; x is 5 in the second
    // block alone; sw is 0 in the last alone.
    const int c = t == 1 ? 16 : t - 1;
    const int x = t == 2 ? 5 : 0;
    const int sw = t <= 7 ? 1 : 0;
    s += rec::Of({0, 0, c, 0, 0, 100, 0, 0, 0, x, 0, 64, 0, 0, 91, 104, sw, 255, 255, 64, 0, 127, 0, 0, 127, 1, 0, 0});
  }
  return s;
}

}  // namespace

Bytes MakeInitialIfxBlock() {
  return rec::Of({0, 100, 14, 8, 8, 8, 8, 8, 16, 100, 0, 40, 0, 0, 10, 0, 8, 64, 0, 0, 64, 0, 127, 127});
}

Bytes MakeInitialProgram(int modelCode, int currentProgramBank) {
  // Tested before the model: this record is 16 + 588 = 604 bytes, so a caller cannot count on 540
  // or 444.
  if (currentProgramBank == 5) return MakeInitialMossProgram();
  Bytes s = "INITIAL PROGRAM ";
  // Name 16, five blocks of 24 and tail 404 give 540; with one block, 444.
  const int ifxBlocks = modelCode == kModelTritonLE ? 1 : 5;
  for (int i = 0; i < ifxBlocks; ++i) s += MakeInitialIfxBlock();
  s += ProgramTail();
  return s;
}

Bytes MakeInitialMossProgram() { return Bytes("INITIAL MOSS PRG") + Zeros(588); }

Bytes MakeInitialMossVoiceBlock() {
  Bytes s = Zeros(400);
  rec::Set(s, 1, 3);
  rec::Set(s, 15, 4);
  rec::Set(s, 302, 15);
  rec::Set(s, 364, 99);
  return s;
}

Bytes MakeInitialCombi(int modelCode) {
  Bytes s = "INITIAL COMBI   ";
  // The tail is 88 bytes and eight blocks of 28, 312 in all: 16 + 120 + 312 = 448, or 352 with one
  // IFX block.
  const int ifxBlocks = modelCode == kModelTritonLE ? 1 : 5;
  for (int i = 0; i < ifxBlocks; ++i) s += MakeInitialIfxBlock();
  s += CombiTail();
  return s;
}

// A 16-character name, 4 bytes, 12 bytes of 60 and 48 steps of 6 bytes make 320.
Bytes MakeInitialPattern() {
  Bytes s = "Initial Pattern ";
  s += rec::Of({0, 8, 0, 0});
  s += Bytes(12, char(60));
  for (int step = 0; step < 48; ++step) s += rec::Of({0, 50, 64, 0, 0, 0});
  return s;
}

Bytes MakeInitialGlobal(int modelCode) {
  Bytes s = rec::Of({0, 0, 3, 2, 24, 0, 0, 0});
  s += Zeros(320);
  static constexpr const char* kProgramCategories[16] = {
      "Keyboard", "Organ",     "Bell/Mallet", "Strings",     "Vocal/Airy",  "Brass",
      "Woodwind/Reed", "Guitar/Plucked", "Bass", "SlowSynth", "FastSynth", "LeadSynth",
      "MotionSynth", "SE", "Hit/Arpg", "Drums"};
  static constexpr const char* kCombiCategories[16] = {
      "Keyboard",     "Organ", "Bell/Mallet/Perc", "Strings",    "BrassReed",  "Orchestral",
      "World", "Guitar/Plucked", "Pads", "Motion Synth", "Synth", "LeadSplits", "BassSplits",
      "Complex & SE", "User", "Ds/Hits"};
  for (const char* name : kProgramCategories) s += Padded(name, 16);
  for (const char* name : kCombiCategories) s += Padded(name, 16);
  // 8 + 320 bytes, two tables of 16 names at 16 bytes each and these two 5-byte groups make 850.
  s += rec::Of({127, 0, 0, 0, 12});
  s += rec::Of({127, 127, 0, 0, 12});
  // Four more groups bring 850 to 870. TakeGlobalData appends the same bytes to a shorter block,
  // so keep the two alike.
  if (modelCode == kModelTritonStudio)
    for (int i = 0; i < 4; ++i) s += rec::Of({127, 127, 0, 0, 12});
  return s;
}

Bytes MakeEmptyDrumKitData() { return Zeros(form::kDrumKit); }

}  // namespace pel

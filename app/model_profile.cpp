/*
 * Fills a ModelProfile with the constants, record layouts and derived sizes of one Triton model.
 * SelectModel sets the counts, then calls one of two layout functions, for five insert effects or
 * for the LE's single one. SetOscillatorSections continues from the pitch EG section those leave
 * behind, and the SysEx lengths are computed last from the finished record sizes. The order
 * therefore matters: layout first, then oscillators, header and lengths, then the hooks. A profile
 * can be filled again for another model, so values that a model might not set are reset on the
 * way.
 */
#include "app/model_profile.h"

#include "app/record_forms.h"
#include "app/record_layouts.h"
#include "app/sysex_length.h"

namespace pel {
namespace {

// Starts are 1-based and the sections adjoin, so changing one length moves the starts after it.
// Here the insert effects run 17 + 5 * 24 = 137, the master effects 137 + 2 * 20 = 177, and the
// pitch EG ends at byte 230.
void SetFiveIfxLayout(ModelProfile& p) {
  ProgramLayout& g = p.Program;
  g.IfxStarts = {17, 41, 65, 89, 113};
  g.MfxStarts = {137, 157};
  g.MfxRouting = {177, 4};
  g.Eq = {181, 10};
  g.ArpSettings = {191, 4};
  g.Arp = {195, 10};
  g.Common = {205, 12};
  g.PitchEg = {217, 14};
  g.RecordLength = form::kProgram;

  CombiLayout& c = p.Combi;
  c.Name = {1, 16};
  c.IfxStarts = {17, 41, 65, 89, 113};
  c.MfxStarts = {137, 157};
  c.MfxRouting = {177, 4};
  c.Eq = {181, 12};
  c.ArpCommon = {193, 2};
  c.ArpA = {195, 10};
  c.ArpB = {205, 10};
  c.Common = {215, 10};
  // Timbre describes timbre 1 alone; TimbreStart steps 28 bytes for the others. Eight of them fill
  // bytes 225 to 448, the end of the record.
  c.Timbre = {225, 28};
  c.CategoryOffset = 215;
  c.RecordLength = form::kCombi;

  // The values are positional: Combi, CombiEdit, Program, ProgramEdit, Sequencer, Global. Global
  // is 7 here and 6 on the LE.
  p.Modes = ModeNumbers{0, 1, 2, 3, 4, 7};

  GroupNumbers& n = p.Groups;
  // Resetting to -1 first drops the groups of a model selected earlier and leaves Program.ArpB
  // without a group.
  n = GroupNumbers{};
  n.Program.ArpSettings = 28;
  n.Program.Arp = 29;
  n.Program.Ifx = 30;
  n.Program.IfxParams = {31, 32, 33, 34, 35};
  n.Program.Mfx = 36;
  n.Program.MfxParams = {37, 38};
  n.Program.Eq = 39;
  n.Combi.ArpSettings = 9;
  n.Combi.Arp = 10;
  n.Combi.ArpB = 11;
  n.Combi.Ifx = 12;
  n.Combi.IfxParams = {13, 14, 15, 16, 17};
  n.Combi.Mfx = 18;
  n.Combi.MfxParams = {19, 20};
  n.Combi.Eq = 21;
  n.Song.ArpSettings = 51;
  n.Song.Arp = 52;
  n.Song.ArpB = 53;
  n.Song.Ifx = 54;
  n.Song.IfxParams = {55, 56, 57, 58, 59};
  n.Song.Mfx = 60;
  n.Song.MfxParams = {61, 62};
  n.Song.Eq = 63;
}

void SetTritonLeLayout(ModelProfile& p) {
  ProgramLayout& g = p.Program;
  // The LE record has one insert effect, so the five slots share start 17 and code that indexes a
  // slot stays inside the record. The four missing blocks of 24 bytes move the sections after them
  // 96 bytes down, which is also the difference between 540 and 444.
  g.IfxStarts = {17, 17, 17, 17, 17};
  g.MfxStarts = {41, 61};
  g.MfxRouting = {81, 4};
  g.Eq = {85, 10};
  g.ArpSettings = {95, 4};
  g.Arp = {99, 10};
  g.Common = {109, 12};
  g.PitchEg = {121, 14};
  g.RecordLength = form::kLeProgram;

  CombiLayout& c = p.Combi;
  c.Name = {1, 16};
  c.IfxStarts = {17, 17, 17, 17, 17};
  c.MfxStarts = {41, 61};
  c.MfxRouting = {81, 4};
  c.Eq = {85, 12};
  c.ArpCommon = {97, 2};
  c.ArpA = {99, 10};
  c.ArpB = {109, 10};
  c.Common = {119, 10};
  c.Timbre = {129, 28};
  c.CategoryOffset = 119;
  c.RecordLength = form::kLeCombi;

  p.Modes = ModeNumbers{0, 1, 2, 3, 4, 6};

  // The LE numbers its program groups from 28 on: arpeggiator 28/29, one
  // insert effect (30, its parameters 31), the master effects (32, their
  // parameters 33 and 34) and the EQ (35); the other insert slots have no
  // group (0). Its combinations number their sections 0 common, 1-8 timbres,
  // 9-11 arpeggiators, 12 insert-effect settings, 13 insert-effect
  // parameters, 14 master-effect settings, 15 and 16 master-effect
  // parameters, 17 EQ. Its song set-up sections other than common and tracks
  // have no known group (-1): nothing is sent for them.
  GroupNumbers& n = p.Groups;
  n = GroupNumbers{};
  n.Program.ArpSettings = 28;
  n.Program.Arp = 29;
  n.Program.Ifx = 30;
  n.Program.IfxParams = {31, 0, 0, 0, 0};
  n.Program.Mfx = 32;
  n.Program.MfxParams = {33, 34};
  n.Program.Eq = 35;
  n.Combi.ArpSettings = 9;
  n.Combi.Arp = 10;
  n.Combi.ArpB = 11;
  n.Combi.Ifx = 12;
  n.Combi.IfxParams = {13, -1, -1, -1, -1};
  n.Combi.Mfx = 14;
  n.Combi.MfxParams = {15, 16};
  n.Combi.Eq = 17;
  n.Song.ArpSettings = n.Song.Arp = n.Song.ArpB = n.Song.Ifx = -1;
  n.Song.IfxParams = {-1, -1, -1, -1, -1};
  n.Song.Mfx = -1;
  n.Song.MfxParams = {-1, -1};
  n.Song.Eq = -1;
}

// The oscillator sections follow the pitch EG in a fixed pattern; OSC 2 lies
// 154 bytes after OSC 1 on every model.
void SetOscillatorSections(ProgramLayout& g) {
  // This is byte 231 with five insert effects and 135 on the LE, so PitchEg must be set before
  // this function runs.
  const int base = g.PitchEg.start + g.PitchEg.length;  // OSC 1 multisample
  for (int o = 0; o < 2; ++o) {
    int at = base + 154 * o;
    // Each call hands out the next run of bytes, so the order of the calls below is the layout
    // itself. The lengths add up to 154, the step between the oscillators; a changed length would
    // make them overlap or leave a gap.
    auto take = [&at](int len) {
      SectionRange r{at, len};
      at += len;
      return r;
    };
    g.Multisample[o] = take(12);
    g.Lfo1[o] = take(10);
    g.Lfo2[o] = take(10);
    g.Pitch[o] = take(24);
    g.Filter[o] = take(8);
    g.FilterA[o] = take(15);
    g.FilterB[o] = take(15);
    g.FilterEg[o] = take(18);
    g.FilterKeyTrack[o] = take(4);
    g.Amp[o] = take(10);
    g.AmpEg[o] = take(18);
    g.AmpKeyTrack[o] = take(4);
    g.Output[o] = take(6);
  }
  // The two trailer bytes close the record: 385 + 154 = 539, so they are bytes 539 and 540, or 443
  // and 444 on the LE.
  g.Trailer = {g.Output[1].start + 6, 2};
  g.Osc2SectionOffset = g.Multisample[1].start - g.Multisample[0].start;
  // The block runs from the first insert effect to the last routing byte, both included: 180 - 17
  // + 1 = 164 bytes, or 68 on the LE.
  g.EffectsBlock = {g.IfxStarts[0], g.MfxRouting.end() - g.IfxStarts[0] + 1};
  // Adding the two lengths works because the arpeggio directly follows its settings in both
  // layouts.
  g.ArpBlock = {g.ArpSettings.start, g.ArpSettings.length + g.Arp.length};
  g.CategoryOffset = g.Common.start + 2;
}

// Length of a bank SysEx file: 8-byte head, the 7-bit form of the bank, F7.
int BankSysExLength(int rawBytes) { return 8 + EncodedLength(rawBytes) + 1; }
// Length of a single-item dump: header (4), function, one byte, data, F7.
int ItemSysExLength(int rawBytes) { return 6 + EncodedLength(rawBytes) + 1; }

}  // namespace

bool IsKnownModelCode(int code) {
  return code == kModelTritonLE || code == kModelTriton || code == kModelTritonRack ||
         code == kModelTritonStudio;
}

void SetHeaderChannel(ModelProfile& p, int channel) {
  // The channel goes into the low four bits of the third byte, so channel 2 gives 32h. ModelId is
  // read here and must already be that of the chosen model.
  p.SysExHeader = rec::Of({0xF0, 0x42, 0x30 + (channel & 0x0F), p.ModelId});
}

void SelectModel(ModelProfile& p, int code, int globalChannel, const ModelHooks* hooks) {
  // An unknown code is replaced before it is stored, so ModelCode ends up as one of the four known
  // codes.
  if (!IsKnownModelCode(code)) code = kModelTriton;
  p.ModelCode = code;
  // IsExtreme is an input for the Studio code alone; clearing it otherwise keeps a flag from an
  // earlier selection from lingering.
  if (code != kModelTritonStudio) p.IsExtreme = false;
  for (int i = 0; i < 8; ++i) p.ExbBankLetters[static_cast<std::size_t>(i)] = std::string("x-") + char('A' + i);

  p.FirstUserPattern = 5;
  p.GmDrumKitCount = 9;
  // The tables are cleared first, as only the first two entries get a value here.
  p.MultisampleLastIndex.fill(0);
  p.DrumSampleCounts.fill(0);
  p.MultisampleLastIndex[0] = 424;
  p.MultisampleLastIndex[1] = 999;
  p.DrumSampleCounts[0] = 412;
  p.DrumSampleCounts[1] = 3999;

  switch (code) {
    case kModelTritonLE:
      p.ModelName = "Triton LE";
      p.ModelTag = "tle";
      p.ModelId = 0x63;
      p.ProgramBankCount = 4;
      p.CombiBankCount = 3;
      p.ExbBankCount = -1;
      p.LastUserPattern = 215;
      p.LastUserDrumKit = 23;
      p.HighestEffectType = 89;
      p.GlobalDataSize = form::kGlobal;
      p.DrumKitBankSize = form::kLeDrumKitBank;
      p.AllDataFileSize = 531154;
      SetTritonLeLayout(p);
      break;
    case kModelTritonRack:
      p.ModelName = "Triton Rack";
      p.ModelTag = "trk";
      p.ModelId = 0x50;
      p.ProgramBankCount = 6;
      p.CombiBankCount = 5;
      p.ExbBankCount = 8;
      p.LastUserPattern = 327;
      p.LastUserDrumKit = 143;
      p.HighestEffectType = 102;
      p.GlobalDataSize = form::kGlobal;
      p.DrumKitBankSize = form::kDrumKitBank;
      p.AllDataFileSize = 1070418;
      SetFiveIfxLayout(p);
      break;
    case kModelTritonStudio:
      p.ModelName = p.IsExtreme ? "Triton Extreme" : "Triton Studio";
      p.ModelTag = p.IsExtreme ? "txm" : "tst";
      p.ModelId = 0x50;
      p.ProgramBankCount = 6;
      p.CombiBankCount = 5;
      p.ExbBankCount = 7;
      p.LastUserPattern = 506;
      p.LastUserDrumKit = 143;
      p.HighestEffectType = 102;
      p.GlobalDataSize = form::kStudioGlobal;
      p.DrumKitBankSize = form::kDrumKitBank;
      p.AllDataFileSize = 1127718;
      SetFiveIfxLayout(p);
      if (p.IsExtreme)
        for (int i = 0; i < 8; ++i) p.ExbBankLetters[static_cast<std::size_t>(i)] = std::string(1, char('H' + i));
      break;
    default:  // kModelTriton
      p.ModelName = "Triton KBD";
      p.ModelTag = "tkb";
      p.ModelId = 0x50;
      p.ProgramBankCount = 6;
      p.CombiBankCount = 4;
      p.ExbBankCount = -1;
      p.LastUserPattern = 231;
      p.LastUserDrumKit = 63;
      p.HighestEffectType = 102;
      p.GlobalDataSize = form::kGlobal;
      p.DrumKitBankSize = form::kDrumKitBank;
      p.AllDataFileSize = 982354;
      SetFiveIfxLayout(p);
      break;
  }
  // This has to follow the switch, which sets the section starts it builds on.
  SetOscillatorSections(p.Program);
  // The count is the last index plus one, as user patterns are numbered from 0: a last pattern of
  // 231 gives 232 patterns.
  p.PatternBankSize = p.UserPatternCount() * form::kPattern;
  SetHeaderChannel(p, globalChannel);

  p.ProgramSysExLength = ItemSysExLength(p.Program.RecordLength);
  p.CombiSysExLength = ItemSysExLength(p.Combi.RecordLength);
  p.ProgramBankSysExLength = BankSysExLength(form::BankSize(p.Program.RecordLength));
  p.CombiBankSysExLength = BankSysExLength(form::BankSize(p.Combi.RecordLength));
  p.DrumKitBankSysExLength = BankSysExLength(p.DrumKitBankSize);
  p.PatternBankSysExLength = BankSysExLength(p.PatternBankSize);

  // The hooks see the finished layouts, sizes and header, but the bank name lists are rebuilt only
  // after them and may still be those of the previous model.
  if (hooks) {
    if (hooks->LoadSampleNameTables) hooks->LoadSampleNameTables(p);
    if (hooks->LoadEffectTypeNames) hooks->LoadEffectTypeNames(p);
    if (hooks->BuildSeqParameterList) hooks->BuildSeqParameterList(p);
  }

  p.CombiBankNames.clear();
  for (int i = 0; i < p.CombiBankCount; ++i) p.CombiBankNames.push_back(std::string("Bank ") + char('A' + i));
  p.ProgramBankNames.clear();
  for (int i = 0; i < p.ProgramBankCount; ++i) p.ProgramBankNames.push_back(std::string("Bank ") + char('A' + i));
  // The GM bank comes on top of ProgramBankCount, so this list is one longer than the count: six
  // banks give Bank A to Bank F and then Bank GM.
  p.ProgramBankNames.push_back("Bank GM");
}

void ApplyGlobalCategoryNames(ModelProfile& p, std::string_view global) {
  for (int i = 0; i < 16; ++i) {
    p.ProgramCategoryNames[static_cast<std::size_t>(i)] = GlobalCategoryName(global, false, i);
    p.CombiCategoryNames[static_cast<std::size_t>(i)] = GlobalCategoryName(global, true, i);
  }
}

}  // namespace pel

/*
 * Turns view enumerators into their own spelling as text. Three functions switch on the enumerator
 * and answer "?" for a value without a case. CombiCtlName instead looks the value up in a table by
 * position and answers an empty view when it is out of range. The views point at string literals,
 * so callers may keep them.
 */
#include "support/view_names.h"

#include <iterator>

namespace pel::test {

// Each case ties a name to its enumerator, so reordering Ctl changes nothing here. There is no
// default label, which lets GCC and Clang warn under -Wswitch when a new enumerator has no case.
std::string_view CtlName(Ctl c) {
  switch (c) {
    case Ctl::ParV: return "ParV";
    case Ctl::ParS: return "ParS";
    case Ctl::InsertV: return "InsertV";
    case Ctl::InsertS: return "InsertS";
    case Ctl::TPs: return "TPs";
    case Ctl::ArpS: return "ArpS";
    case Ctl::Cat: return "Cat";
    case Ctl::VoiceH: return "VoiceH";
    case Ctl::VoiceL: return "VoiceL";
    case Ctl::LevHV: return "LevHV";
    case Ctl::LevLV: return "LevLV";
    case Ctl::VolV: return "VolV";
    case Ctl::PanV: return "PanV";
    case Ctl::DrumName: return "DrumName";
    case Ctl::GrpBMd: return "GrpBMd";
    case Ctl::OSCIL: return "OSCIL";
    case Ctl::LMode: return "LMode";
    case Ctl::SSEdit: return "SSEdit";
    case Ctl::BNList: return "BNList";
    case Ctl::EditValueText: return "EditValueText";
    case Ctl::ComP: return "ComP";
    case Ctl::ComV: return "ComV";
    case Ctl::ComS: return "ComS";
    case Ctl::TPv: return "TPv";
    case Ctl::TPh: return "TPh";
    case Ctl::L0P: return "L0P";
    case Ctl::L0V: return "L0V";
    case Ctl::L1P: return "L1P";
    case Ctl::L1V: return "L1V";
    case Ctl::LaP: return "LaP";
    case Ctl::LaV: return "LaV";
    case Ctl::LbP: return "LbP";
    case Ctl::LbV: return "LbV";
    case Ctl::TBv: return "TBv";
    case Ctl::TBs: return "TBs";
    case Ctl::TBh: return "TBh";
    case Ctl::ArpSS: return "ArpSS";
    case Ctl::PtName: return "PtName";
    case Ctl::PtList: return "PtList";
    case Ctl::ArpP: return "ArpP";
    case Ctl::ArpV: return "ArpV";
    case Ctl::PGain: return "PGain";
    case Ctl::KGain: return "KGain";
    case Ctl::PFrq: return "PFrq";
    case Ctl::KFrq: return "KFrq";
    case Ctl::PQ: return "PQ";
    case Ctl::KQ: return "KQ";
    case Ctl::PMv: return "PMv";
    case Ctl::S_Ci: return "S_Ci";
    case Ctl::InsPanV: return "InsPanV";
    case Ctl::InsPanS: return "InsPanS";
    case Ctl::InsBusV: return "InsBusV";
    case Ctl::InsBusS: return "InsBusS";
    case Ctl::InsChain: return "InsChain";
    case Ctl::CHainON: return "CHainON";
    case Ctl::ChainDir: return "ChainDir";
    case Ctl::CHainOutV: return "CHainOutV";
    case Ctl::CHainOutS: return "CHainOutS";
    case Ctl::CHainLvV: return "CHainLvV";
    case Ctl::CHainLvS: return "CHainLvS";
  }
  return "?";
}

// Same scheme as CtlName: a new picture needs a case here, or its name comes out as a question
// mark.
std::string_view PicturesName(Pictures p) {
  switch (p) {
    case Pictures::RedLed: return "RedLed";
    case Pictures::GreenLed: return "GreenLed";
    case Pictures::MagentaLed: return "MagentaLed";
    case Pictures::OnOff: return "OnOff";
    case Pictures::TriState: return "TriState";
  }
  return "?";
}

// UpdateArp and UpdateArpPar are separate actions, so a comparison has to use the full text, not a
// prefix.
std::string_view ViewActionName(ViewAction a) {
  switch (a) {
    case ViewAction::UpDateMe: return "UpDateMe";
    case ViewAction::SwitchMode: return "SwitchMode";
    case ViewAction::PEGenvelope: return "PEGenvelope";
    case ViewAction::UpdateArpPar: return "UpdateArpPar";
    case ViewAction::UpdateArp: return "UpdateArp";
    case ViewAction::RefreshOscillatorPage: return "RefreshOscillatorPage";
    case ViewAction::HideMultisampleChooser: return "HideMultisampleChooser";
    case ViewAction::ShowMossPage: return "ShowMossPage";
    case ViewAction::ShowMe: return "ShowMe";
    case ViewAction::UpdateEQ: return "UpdateEQ";
    case ViewAction::ShowValve: return "ShowValve";
  }
  return "?";
}


// Names depend on position: entry i must belong to the enumerator with value i. Adding, removing
// or moving a CombiCtl enumerator needs the same change at the same place in kNames, or later
// names shift without a compile error.
std::string_view CombiCtlName(CombiCtl c) {
  static constexpr std::string_view kNames[] = {
      "ParV",   "ParS",    "InsertV",  "InsertS",   "TPs",     "ArpS",      "Cat",      "CurMltT",  "PartLab",
      "ComP",   "ComV",    "ComS",     "ArpSS",     "PtName",  "PtList",    "ArpP",     "ArpV",     "PGain",
      "KGain",  "PFrq",    "KFrq",     "PQ",        "KQ",      "PMv",       "S_Ci",     "InsPanV",  "InsPanS",
      "InsBusV", "InsBusS", "InsChain", "MidiCnt",  "CHainON", "ChainDir",  "CHainOutV", "CHainOutS", "CHainLvV",
      "CHainLvS", "iInst",  "PartBn",   "PartCat",   "PartCh",  "iPan",      "iPanKn",   "iLev",     "iLevVs",
      "iBus",   "iSend1",  "iSend2",   "iSend1Kn",  "iSend2Kn", "iPanIFX1", "iBusIFX",  "iSendI1",  "iSendI2",
      "ParChJ", "iReturn", "iReturnKn", "ParCH",    "iChainSig", "iChainLev", "iChainLevKn",
      "iIFX",   "iPanIFX1Kn", "iSendI1Kn", "iSendI2Kn", "iChainP",
  };
  // The 66 entries cover 0 to 65: value 7 gives CurMltT, 65 gives iChainP and 66 gives an empty
  // view. A negative value becomes a huge index in the cast and also ends up empty.
  const auto i = static_cast<std::size_t>(c);
  return i < std::size(kNames) ? kNames[i] : std::string_view();
}

}  // namespace pel::test

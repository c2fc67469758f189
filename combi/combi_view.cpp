/*
 * Maps each CombiCtl value to its control name by using the enum's number as an index into one
 * constant table.
 */
#include "combi/combi_view.h"

namespace pel {

std::string_view CombiCtlName(CombiCtl c) {
  // Position is the only link to CombiCtl: a control added to the enum needs its name at the same
  // place here, or later names shift.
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
  const auto i = static_cast<std::size_t>(c);
  // A value past the table gives an empty view.
  return i < std::size(kNames) ? kNames[i] : std::string_view();
}

}  // namespace pel

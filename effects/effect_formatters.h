// Effect value formatters: the text of an effect parameter value, chosen by
// the parameter's format keyword.
//
// Texts are byte strings, like the records they come from: one byte per
// character, in the Latin-1 character set (byte value = Unicode code point).
// The only byte above 7Fh the formatters write is the degree sign "\xBA"
// (U+00BA); effect type and record names may hold others. Texts become
// QStrings only at the Qt boundary, through pel::ui::TextFromBytes
// (app/ui/text.h), and user-typed names go back through pel::ui::BytesFromText.
//
// Every formatter takes a parameter value (a 16-bit signed integer as decoded
// from an effect block or received in a parameter change) and returns the text;
// a value that a formatter does not list gives the empty text unless noted.
// Decimal figures are computed exactly, never through floating point, so
// 1.2 is written "1.2" and never "1.2000000000000002".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pel {

// The degree sign as it stands in the byte strings.
inline constexpr char kDegreeSign = '\xBA';

// --- The keyword dispatcher -------------------------------------------------

using MfxFormatter = std::string (*)(int value);

// The formatter of a format keyword (exact match, case and blanks count), or
// nullptr for a keyword that the table does not hold.
MfxFormatter FindMfxFormatter(std::string_view keyword);

// The value text of a parameter row: the keyword's formatter applied to the
// value, or " ?" for a keyword that the table does not hold.
std::string FormatMfxValue(std::string_view keyword, int value);

// The keywords of the table, in table order.
std::span<const std::string_view> MfxFormatKeywords();

// --- Formatters without a keyword of their own ------------------------------

// Wet/dry level ("DRYWET" and the "D~W" level rows): 0 "DRY", 100 "WET",
// otherwise v:(100 - v).
std::string FormatMfxDryWet(int v);
// Signed wet/dry level ("-Wet~Wet" level rows): -100 "-WET" .. 100 "WET".
std::string FormatMfxDryWetSigned(int v);
// Modulation source names 0..31 (control-source rows and keyword "TEMPO").
std::string FormatMfxModSource(int v);
// Chain output of the master effects: "L/R MIX", "L ONLY", "R ONLY".
std::string FormatMfxChainOutput(int v);

// --- One formatter per keyword (named FormatMfx + keyword) -----------------

std::string FormatMfx0570_mS(int v);
std::string FormatMfx1000_mS(int v);
std::string FormatMfx500msec(int v);
std::string FormatMfxAlwaysFade(int v);
std::string FormatMfxAlwaysOnOff(int v);
std::string FormatMfxAMPSYM(int v);
std::string FormatMfxAMT_12_12Hz(int v);
std::string FormatMfxAMT_20_20Hz(int v);
std::string FormatMfxAMT_30_30Hz(int v);
std::string FormatMfxAMT_50_50Hz(int v);
std::string FormatMfxAtoO(int v);
std::string FormatMfxAuto2700ms(int v);
std::string FormatMfxAutoLFO(int v);
std::string FormatMfxBottom_Top(int v);
std::string FormatMfxCARVOC(int v);
std::string FormatMfxCMPAMP(int v);
std::string FormatMfxCMPDLY(int v);
std::string FormatMfxCMPF_C(int v);
std::string FormatMfxCMPOD(int v);
std::string FormatMfxCMPPEQ(int v);
std::string FormatMfxCMPPHS(int v);
std::string FormatMfxdec0510(int v);
std::string FormatMfxDECIAMP(int v);
std::string FormatMfxDECICMP(int v);
std::string FormatMfxDEG180(int v);
std::string FormatMfxDmod_LFO(int v);
std::string FormatMfxDmodAUTO(int v);
std::string FormatMfxDmodInput(int v);
std::string FormatMfxDMODLR(int v);
std::string FormatMfxDryWet32(int v);
std::string FormatMfxEGDmod(int v);
std::string FormatMfxFNote(int v);
std::string FormatMfxGAINADJ(int v);
std::string FormatMfxGAINADJa(int v);
std::string FormatMfxHRBAL(int v);
std::string FormatMfxHZ0213(int v);
std::string FormatMfxHZ0550(int v);
std::string FormatMfxHZ1080(int v);
std::string FormatMfxHZ8080(int v);
std::string FormatMfxHz_0220(int v);
std::string FormatMfxHZ_20__20(int v);
std::string FormatMfxKHZ012(int v);
std::string FormatMfxKHZ1_48(int v);
std::string FormatMfxKHZ20_1(int v);
std::string FormatMfxKHZ30010(int v);
std::string FormatMfxKHZ3001000(int v);
std::string FormatMfxKHZ300_10(int v);
std::string FormatMfxKHZ50020(int v);
std::string FormatMfxKHZ500_20(int v);
std::string FormatMfxkHz50500(int v);
std::string FormatMfxKHZ_4848(int v);
std::string FormatMfxKZH50_10(int v);
std::string FormatMfxLFODmod(int v);
std::string FormatMfxLFOP(int v);
std::string FormatMfxLFOPh2(int v);
std::string FormatMfxLFOPh4(int v);
std::string FormatMfxLFOPhase(int v);
std::string FormatMfxLMIXR(int v);
std::string FormatMfxLMTDLYLMT(int v);
std::string FormatMfxLMTFLNG(int v);
std::string FormatMfxLMTLMT(int v);
std::string FormatMfxLMTPHSLMT(int v);
std::string FormatMfxLoopShot(int v);
std::string FormatMfxLRLR(int v);
std::string FormatMfxManDmod(int v);
std::string FormatMfxMIDI_240(int v);
std::string FormatMfxMS050(int v);
std::string FormatMfxMS2000(int v);
std::string FormatMfxmsec0050(int v);
std::string FormatMfxmsec0680(int v);
std::string FormatMfxmsec680(int v);
std::string FormatMfxmsec__680(int v);
std::string FormatMfxNCP(int v);
std::string FormatMfxNoneFB(int v);
std::string FormatMfxNormalWI(int v);
std::string FormatMfxNOTEFIX(int v);
std::string FormatMfxNUD(int v);
std::string FormatMfxODAMP(int v);
std::string FormatMfxODFLNGOD(int v);
std::string FormatMfxODPHSOD(int v);
std::string FormatMfxOffGate2(int v);
std::string FormatMfxOffRESET(int v);
std::string FormatMfxOverdriveHy(int v);
std::string FormatMfxOVERHIGAIN(int v);
std::string FormatMfxPAN6(int v);
std::string FormatMfxPANH(int v);
std::string FormatMfxPEQWAH(int v);
std::string FormatMfxPerCent05(int v);
std::string FormatMfxPOLAR(int v);
std::string FormatMfxPrePost(int v);
std::string FormatMfxPSH(int v);
std::string FormatMfxPSL(int v);
std::string FormatMfxPTPT(int v);
std::string FormatMfxQQQQQ(int v);
std::string FormatMfxRATIO(int v);
std::string FormatMfxRECOffRECOn(int v);
std::string FormatMfxRES3(int v);
std::string FormatMfxRES4(int v);
std::string FormatMfxRES5(int v);
std::string FormatMfxRES6(int v);
std::string FormatMfxRHMP(int v);
std::string FormatMfxRotStop(int v);
std::string FormatMfxsec010(int v);
std::string FormatMfxSharpRev(int v);
std::string FormatMfxSidePEQCut(int v);
std::string FormatMfxSingleMul(int v);
std::string FormatMfxSlow_Fast(int v);
std::string FormatMfxSlowFast(int v);
std::string FormatMfxSPRPM(int v);
std::string FormatMfxStepBaseNote(int v);
std::string FormatMfxStepTri_Ran(int v);
std::string FormatMfxStereoCr(int v);
std::string FormatMfxStop200(int v);
std::string FormatMfxStTriRan(int v);
std::string FormatMfxStTriSin(int v);
std::string FormatMfxSyncBaseNote(int v);
std::string FormatMfxTIMES10(int v);
std::string FormatMfxTO(int v);
std::string FormatMfxTogglMom(int v);
std::string FormatMfxTrianDn(int v);
std::string FormatMfxTrianSq(int v);
std::string FormatMfxTriSin(int v);
std::string FormatMfxVPKEY(int v);
std::string FormatMfxWAHAMPWAH(int v);
std::string FormatMfxWIDEHIGH(int v);
std::string FormatMfxWtoW(int v);
std::string FormatMfxXCTCMP(int v);
std::string FormatMfxXCTLMT(int v);

}  // namespace pel

// The value texts of MOSS parameters, chosen by the entry's group and index:
// name lists, note names, pan positions, scaled numbers or the plain number.
#pragma once

#include <string>

namespace pel {

struct AppState;
class MossEditorControl;

// The text of an entry's value; redraws the envelope graph of an EG level or
// time through the control (which may be null).
std::string GetMossParText(AppState& s, MossEditorControl* control, int entry, int value);

// The name lists: each returns the text of the value (upper-cased unless the
// list keeps its texts as held) and keeps it in last; a value the list does
// not name returns last as it was left.
std::string MossVoiceAssignText(int v, std::string& last);
std::string MossKeyPriorityText(int v, std::string& last);
std::string MossBusSelectText(int v, std::string& last);
std::string MossScaleTypeText(int v, std::string& last);
std::string MossScaleKeyText(int v, std::string& last);
std::string MossSwAssignText(int v, std::string& last);
std::string MossSwModeText(int v, std::string& last);
std::string MossKnobAssignText(int v, std::string& last);
std::string MossRealtimeControlsText(int v, std::string& last);
std::string MossAmsSourceText(int v, std::string& last);
std::string MossUnisonTypeText(int v, std::string& last);
std::string MossUnisonModeText(int v, std::string& last);
std::string MossLfoWaveText(int v, std::string& last);
std::string MossKeySyncText(int v, std::string& last);
std::string MossBaseNoteText(int v, std::string& last);
std::string MossBendStepText(int v, std::string& last);
std::string MossOscTypeText(int v, std::string& last);
std::string MossOctaveText(int v, std::string& last);
std::string MossSubOscWaveText(int v, std::string& last);
std::string MossNoiseFilterText(int v, std::string& last);
std::string MossRoutingText(int v, std::string& last);
std::string MossFilterTypeText(int v, std::string& last);
std::string MossModEgText(int v, std::string& last);
std::string MossSawPulseText(int v, std::string& last);
std::string MossClipResoText(int v, std::string& last);
std::string MossCombInputText(int v, std::string& last);
std::string MossWaveSourceText(int v, std::string& last);
std::string MossInputSourceText(int v, std::string& last);
std::string MossOrganWaveText(int v, std::string& last);
std::string MossSingleMultiText(int v, std::string& last);
std::string MossBrassTypeText(int v, std::string& last);
std::string MossReedTypeText(int v, std::string& last);

// The formatters.
std::string MossFreqOffsetText(int v);  // 25 "02.50 Hz", -100 "-10.00 Hz"
std::string MossRampText(int v);        // 50 "10.00", 1 "0.20"
std::string MossDecibelText(int v);     // -18 "-18 dB"
std::string MossLfoNumberText(int v);   // 0 "LFO 1"

}  // namespace pel

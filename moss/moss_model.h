// Reading and writing MOSS parameters of CurrentMossProgram through the
// parameter table, choosing the page on show, and applying MOSS parameter
// changes (groups 40-74) to the program and the page.
#pragma once

#include <string_view>

#include "app/bytes.h"
#include "moss/moss_state.h"

namespace pel {

struct AppState;

// The value a descriptor reads from a 604-byte record.
int ReadMossValue(std::string_view record, const MossParamDescriptor& d);
// Writes value through a descriptor; a value outside the descriptor's range or
// its bit field is refused (false) and nothing changes.
bool WriteMossValue(Bytes& record, const MossParamDescriptor& d, int value);

int GetMossPar(const AppState& s, int entry);
// Both write CurrentMossProgram, the MOSS program being edited; on the
// parameter road the program editor carries its MOSS part into the edit
// buffer (ProgramEditor::UpdateProgram), so the program built from the
// buffer carries the edit.
bool SetMossPar(AppState& s, int entry, int value);
void SetMossByte(AppState& s, int offset, int value);

// The group maps: the entry of a parameter change (0 for none); each sets
// updatePage to the page that shows it (-1 for none).
int MossCommonParEntry(int index, int& updatePage);
int MossOscCommonParEntry(int index, int& updatePage);
int MossPitchParEntry(int group, int index, int& updatePage);
int MossNoiseParEntry(int index, int& updatePage);
int MossMixerParEntry(int index, int& updatePage);
int MossFilterParEntry(int group, int index, int& updatePage);
int MossAmpParEntry(int index, int& updatePage);
int MossAmpEgParEntry(int group, int index, int& updatePage);
int MossEgParEntry(int group, int index, int& updatePage);
int MossLfoParEntry(int group, int index, int& updatePage);
int MossTypeParEntry(int group, int index, int& updatePage);
// The entry of a fixed-page change of groups 40-61, 0 for none.
int MossFixedParEntry(int group, int index, int& updatePage);
// The first OSC 2 index of a type group (62-70); 0 for groups without one.
int MossOsc2SplitPoint(int group);
int MossOsc2Split(int group, int index);

// The page directory: first entry, entries after it, height (pages 0-8).
struct MossPageEntry {
  int First = 0;
  int Count = 0;
  int Height = 0;
};
bool MossFixedPage(int page, MossPageEntry* out);

void ShowMossPage(AppState& s, MossEditorControl* control, int page);
void UpdateMossPar(AppState& s, MossEditorControl* control, int group, int index, int hi, int lo);
// The value of a parameter change's two 7-bit parts.
int MossChangeValue(int hi, int lo);

}  // namespace pel

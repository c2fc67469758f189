// The rows of the three parameter lists: section headers, section entry rows
// and the track blocks, with the parameter-change group numbers of the model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/model_profile.h"
#include "param_lists/list_state.h"

namespace pel {

// The groups a list's rows are sent under: the model's groups of the list's
// mode, except on the Triton LE's program list (its own numbers, no group for
// insert slots 2-5).
SectionGroups ListGroupsFor(const ModelProfile& p, ParameterListKind kind);

// Header rows shown and sent, in order: 0-19 for programs; 0-20 then the
// track headers for combinations (50-57) and song set-ups (50-65).
std::vector<int> ListHeaderOrder(ParameterListKind kind);
int LastTrackHeader(ParameterListKind kind);  // 57 or 65
int TrackCount(ParameterListKind kind);       // 8 or 16

// Builds the program list once in the run.
void BuildProgramParameterList(ParameterListState& s, const ModelProfile& p);
// Builds the combination list once in the run.
void BuildCombiParameterList(ParameterListState& s, const ModelProfile& p);
// Writes every row of the song list (effect rows 1000-1699 are kept), when
// the list is next read.
void BuildSeqParameterList(ParameterListState& s, const ModelProfile& p);

// Cell helpers.
ParameterListRow HeaderRow(const std::string& caption, int first, int last);
ParameterListRow EntryRow(const std::string& name, int min, int max, int group, int parameter);
bool IsEntryRow(const ParameterListRow* row);
// Writes value and value text of an existing entry row; nothing for an empty
// slot or a header.
void SetRowValue(ParameterList& list, int row, int value, const std::string& text);
int RowValue(const ParameterList& list, int row);

}  // namespace pel

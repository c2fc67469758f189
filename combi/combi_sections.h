// Cutting a combination or song-set-up record into its sections and joining
// the sections back, by the model profile's section table.
#pragma once

#include <string_view>

#include "app/bytes.h"
#include "combi/combi_state.h"

namespace pel {

struct ModelProfile;

// Length of a whole song set-up: the combination layout with sixteen tracks
// (672, 576 on the Triton LE).
int SongSetupLength(const ModelProfile& p);
// Start (1-based) of channel block i (0-based) in a record.
int ChannelStart(const ModelProfile& p, int i);

// Every section of the buffer taken from the record by its start and length;
// a section cut short by the end of the record is stored as far as it goes
// (or empty). On the Triton LE the five insert-effect slots all hold the
// single insert effect.
void CutSections(const ModelProfile& p, std::string_view record, CombiSections& out);

// The record joined from the sections: the combination (448 / 352 bytes) for
// eight channels, the song set-up (672 / 576) for sixteen. On the Triton LE
// the single insert effect is slot 0. Empty when any section has not its
// length (a buffer never loaded, or loaded from a short record).
Bytes JoinSections(const ModelProfile& p, const CombiSections& sections);

}  // namespace pel

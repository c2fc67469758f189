/*
 * Hands each section of the song set-up edit buffer to its row filler, with a flag raised in the
 * shared run state for the duration.
 */
#include "combi/song_parameter_fill.h"

#include "app/app_state.h"
#include "combi/combi_state.h"

namespace pel {

void FillSongParameterList(AppState& state, SongParameterRows& rows) {
  // Raised before the first filler runs, so code reached from any of them can tell a refill from
  // an edit.
  state.Run.ApplyingReceivedData = true;
  const SongSetupSections& b = *state.Combi.SongSetupEditBuffer;
  // Effects 0-4 are the insert effects; entries 5 and 6 hold the two master effects.
  for (int n = 0; n < 5; ++n) rows.FillSeqIfxParameterRows(n, b.Effects[static_cast<std::size_t>(n)]);
  rows.FillSeqMfx1ParameterRows(b.Effects[5]);
  rows.FillSeqMfx2ParameterRows(b.Effects[6]);
  rows.FillSeqMfxRoutingParameterRows(b.MasterFxRouting);
  rows.FillSeqEqParameterRows(b.MasterEq);
  rows.FillSeqArpCommonParameterRows(b.ArpCommon);
  rows.FillSeqArpAParameterRows(b.ArpA);
  rows.FillSeqArpBParameterRows(b.ArpB);
  rows.FillSeqCommonParameterRows(b.Common);
  for (int t = 0; t < kSongTracks; ++t) rows.FillSeqTrackParameterRows(t, b.Channels[static_cast<std::size_t>(t)]);
  state.Run.ApplyingReceivedData = false;
}

}  // namespace pel

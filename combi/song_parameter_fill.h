// Refilling the song parameter list from the song-set-up edit buffer. The row
// fillers belong to the parameter lists; they plug in behind this interface
// (each does nothing until then).
#pragma once

#include <string_view>

namespace pel {

struct AppState;

class SongParameterRows {
 public:
  virtual ~SongParameterRows() = default;
  virtual void FillSeqIfxParameterRows(int n, std::string_view block) {}
  virtual void FillSeqMfx1ParameterRows(std::string_view block) {}
  virtual void FillSeqMfx2ParameterRows(std::string_view block) {}
  virtual void FillSeqMfxRoutingParameterRows(std::string_view section) {}
  virtual void FillSeqEqParameterRows(std::string_view section) {}
  virtual void FillSeqArpCommonParameterRows(std::string_view section) {}
  virtual void FillSeqArpAParameterRows(std::string_view section) {}
  virtual void FillSeqArpBParameterRows(std::string_view section) {}
  virtual void FillSeqCommonParameterRows(std::string_view section) {}
  virtual void FillSeqTrackParameterRows(int t, std::string_view block) {}
};

// Every row of the song list from SongSetupEditBuffer, in record order (all
// five insert effects, also on the Triton LE), with ApplyingReceivedData set
// during the fill and cleared after.
void FillSongParameterList(AppState& state, SongParameterRows& rows);

}  // namespace pel

// Fills the value and value text of the parameter lists' entry rows from the
// edit buffers. One filler per section kind serves the three lists; the
// named members of each family below call it with their list.
#pragma once

#include <functional>
#include <string_view>

#include "combi/song_parameter_fill.h"
#include "param_lists/parameter_list.h"

namespace pel {

struct AppState;

class ParameterListFiller {
 public:
  ParameterListFiller(AppState& state, ParameterListKind kind) : state_(state), kind_(kind) {}

  // The velocity-zone window of the sequencer (song track rows only).
  std::function<void(int which, int track, int value)> SetVelLines;

  void FillIfx(int slot, std::string_view block);
  void FillMfx(int slot, std::string_view block);  // slot 5 or 6
  void FillRouting(std::string_view section);
  void FillEq(std::string_view section);
  void FillArpSettings(std::string_view section);
  void FillArp(int base, std::string_view section);  // 104 (A) or 118 (B)
  void FillCommon(std::string_view section);
  void FillValve();  // rows 206-216 from the insert-effect blocks of the edit buffer
  void FillTrack(int n, std::string_view block);
  void FillTrackProgram(int n, int bank, int program);

  // The whole list from its edit buffer, ApplyingReceivedData set meanwhile.
  void FillAll();

 private:
  ParameterList& List();
  void Set(int row, int value, const std::string& text);
  AppState& state_;
  ParameterListKind kind_;
};

// The program family.
void FillIfxParameterRows(AppState& s, int slot, std::string_view block);
void FillMfx1ParameterRows(AppState& s, std::string_view block);
void FillMfx2ParameterRows(AppState& s, std::string_view block);
void FillMfxRoutingParameterRows(AppState& s, std::string_view section);
void FillProgramEqParameterRows(AppState& s, std::string_view section);
void FillArpSettingsParameterRows(AppState& s, std::string_view section);
void FillArpParameterRows(AppState& s, std::string_view section);
void FillProgramCommonParameterRows(AppState& s, std::string_view section);

// The combination family.
void FillCombiIfxParameterRows(AppState& s, int slot, std::string_view block);
void FillCombiMfx1ParameterRows(AppState& s, std::string_view block);
void FillCombiMfx2ParameterRows(AppState& s, std::string_view block);
void FillCombiMfxRoutingParameterRows(AppState& s, std::string_view section);
void FillCombiEqParameterRows(AppState& s, std::string_view section);
void FillCombiArpCommonParameterRows(AppState& s, std::string_view section);
void FillCombiArpAParameterRows(AppState& s, std::string_view section);
void FillCombiArpBParameterRows(AppState& s, std::string_view section);
void FillCombiCommonParameterRows(AppState& s, std::string_view section);
void FillCombiTimbreParameterRows(AppState& s, int n, std::string_view block);

// The song family, behind the song-set-up side's FillSongParameterList.
class SongListRows : public SongParameterRows {
 public:
  explicit SongListRows(AppState& s) : state_(s), f_(s, ParameterListKind::Song) {}
  std::function<void(int, int, int)>& SetVelLines() { return f_.SetVelLines; }
  void FillSeqIfxParameterRows(int n, std::string_view block) override;
  void FillSeqMfx1ParameterRows(std::string_view block) override { f_.FillMfx(5, block); }
  void FillSeqMfx2ParameterRows(std::string_view block) override { f_.FillMfx(6, block); }
  void FillSeqMfxRoutingParameterRows(std::string_view section) override { f_.FillRouting(section); }
  void FillSeqEqParameterRows(std::string_view section) override { f_.FillEq(section); }
  void FillSeqArpCommonParameterRows(std::string_view section) override { f_.FillArpSettings(section); }
  void FillSeqArpAParameterRows(std::string_view section) override { f_.FillArp(104, section); }
  void FillSeqArpBParameterRows(std::string_view section) override { f_.FillArp(118, section); }
  void FillSeqCommonParameterRows(std::string_view section) override { f_.FillCommon(section); }
  void FillSeqTrackParameterRows(int t, std::string_view block) override { f_.FillTrack(t, block); }
  void FillSeqTrackProgramRows(int t, int bank, int program) { f_.FillTrackProgram(t, bank, program); }
  ParameterListFiller& Filler() { return f_; }

 private:
  AppState& state_;
  ParameterListFiller f_;
};

// The whole song list (all five insert effects, the valve rows after them).
void FillSongList(AppState& s, SongListRows& rows);

}  // namespace pel

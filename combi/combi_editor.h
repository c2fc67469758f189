// The combination and song-set-up editing engine: the loaders that cut a
// whole record into the edit buffer and show it, and the update road members
// that patch one field of one section and tell every open view of the mode.
// One CombiEditor serves one page: the combination page (timbres) or the
// song-set-up page (tracks).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "app/program_texts.h"
#include "combi/combi_state.h"
#include "combi/combi_view.h"

namespace pel {

// What the engine needs of the effect subsystem and the message windows. The
// defaults do nothing, so the engine runs before those are plugged in.
class CombiServices {
 public:
  virtual ~CombiServices() = default;
  // The default block of an effect type (at least 19 bytes); empty for a
  // type without one.
  virtual Bytes GetDefaultMfxBlock(int type) const { return {}; }
  virtual void SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {}
  virtual void ShowMfxType(std::string_view block, int slot, int type) {}
  // True while a parameter list is being transmitted in full.
  virtual bool TransmitAllRunning() const { return false; }
  virtual void ShowMessage(const std::string& text) {}
  // The combination edit buffer took a whole record (`before`: what it
  // built before), or changed (EditBuffer::Change): the document it is told
  // as.
  virtual void EditBufferLoaded(const Bytes& before, EditBufferKey key) {}
  virtual void EditBufferChanged(EditPace pace, EditBufferKey key) {}
};

// The texts of the Bn, Prg, Patch Name and Category cells of a timbre or
// track that plays program `program` of timbre bank byte `bank`.
struct TimbreProgramTexts {
  std::string Bank, Number, Name, Category;
};
TimbreProgramTexts MakeTimbreProgramTexts(const AppState& state, int bank, int program);
// The display name of a timbre bank byte: "A".., "GM", "g 1".."g 9", "g d",
// the EXB letters; "" for a byte naming no bank of the model.
std::string TimbreBankName(const ModelProfile& p, int bank);

// The text of grid column 5-43 of a channel block ("" for other columns or
// an empty block).
std::string ChannelColumnText(std::string_view block, int column);

// The value a parameter row (0-38) of the slider bank shows for a channel
// block; 0 for an empty block or another row.
int TimbreRowValue(std::string_view block, int row);

// The timbre or track parameter number a parameter row (0-38) sends; no value
// for any other row. The two pages use the same table.
std::optional<int> CombiRowToParameter(int row);
std::optional<int> SeqRowToParameter(int row);

class CombiEditor {
 public:
  enum class Kind { Combi, Song };
  CombiEditor(Kind kind, AppState& state, const ProgramTexts& texts, CombiServices* services = nullptr);
  ~CombiEditor();
  CombiEditor(const CombiEditor&) = delete;
  CombiEditor& operator=(const CombiEditor&) = delete;

  Kind PageKind() const { return kind_; }
  bool IsSong() const { return kind_ == Kind::Song; }
  CombiViews& Views() { return views_; }
  const CombiSections& Buffer() const;
  int ChannelCount() const { return IsSong() ? kSongTracks : kCombiTimbres; }
  const ModelProfile& Profile() const { return state_.Profile; }
  void SetServices(CombiServices* services) { services_ = services ? services : &noServices_; }
  CombiServices& Services() const { return *services_; }

  // Why the page's buffer would not take a whole record ("" when it would):
  // the combination page a combination of the model's size (448, 352 on the
  // Triton LE), the song-set-up page a song set-up of the model's size (672,
  // 576 on the LE); either of its part's form (an effect type of 0 to 102 in
  // each effect slot). A record of the other form is converted before it
  // comes here (ConvertCombiRecord, ConvertSongSetupRecord).
  std::string RecordFault(std::string_view data) const;
  // Combination page: cuts a combination into the buffer and shows it. A
  // record RecordFault refuses changes nothing (false; `why`, when given,
  // says why). ApplyingReceivedData is set during the load. The key is the
  // buffer's door's (EditBufferDocument::Enter).
  bool LoadCombiIntoEditor(const EditLoadKey& key, std::string_view data, std::string* why = nullptr);
  // Song-set-up page: the same for a song set-up (a set-up file's is
  // brought to the model's form by ReadSongSetupFile).
  bool LoadSongSetupIntoEditor(std::string_view data, std::string* why = nullptr);
  // The song set-up chosen on the sequencer side: a string the served
  // instrument gave (a set-up found in its sequence data) or the initial
  // set-up, so of the served form, the set-up then whatever follows it.
  // Refused with "Invalid Data!" (false) when shorter than a set-up, and with
  // why when the set-up breaks its form; else the string becomes
  // CurrentSongSetup, its name shows on the host window and the set-up is
  // loaded.
  bool SetSongSetup(std::string_view setup);

  // The parts of a record that the roads bring into the page's buffer, each
  // checked by its part's rule and form before it goes in (and the document
  // is told): "" when it went in; otherwise why not, and the buffer is as it
  // was. Effect blocks and the master-effect routing written over
  // (PatchEffects: each block held whole, of its size and an effect type of
  // 0 to 102), the name (16 bytes), a timbre's or track's block (28 bytes),
  // the common section (10 bytes) and the category (0-15). Nothing goes in
  // while no whole record is held.
  std::string PutEffects(const EffectPatch& patch);
  std::string PutName(std::string_view name);
  std::string PutChannel(int channel, std::string_view block);
  std::string PutCommon(std::string_view common);
  std::string SetCategory(int category);
  // The record joined from the buffer (448 / 352, or 672 / 576 on the song
  // page); empty while the buffer holds no whole record.
  Bytes BuildCurrentCombi() const;

  // Writes the Bn, Prg, Patch Name and Category cells of grid row row + 1.
  TimbreProgramTexts ShowTimbreProgram(int row, int bank, int program);
  // Shows those cells again for every loaded channel (and the selected
  // channel's labels), from the image's programs: after programs of the
  // image were replaced.
  void ShowTimbrePrograms();

  // Parameter changes: the 7-byte body of a 41h message (mode, 0, group, 0,
  // parameter, hi, lo). A shorter body is ignored. UpdateCombi belongs to the
  // combination page, UpdateSeq to the song-set-up page; each ignores a body
  // sent to the other. The combination's changes go on its edit buffer's
  // road.
  void UpdateCombi(std::string_view body);
  void UpdateSeq(std::string_view body);

  // The value of a parameter row (0-38) for channel `channel` of the buffer.
  int GetTimbreRowValue(int row, int channel) const;

 private:
  // The writers of the buffer's sections, private so that they run only on
  // one of the buffer's roads: a whole load (LoadCombiIntoEditor, which tells
  // the document of the load; LoadSongSetupIntoEditor) or a parameter change
  // (UpdateCombi, on EditBuffer::Change; UpdateSeq).
  //
  // Page properties: each stores its section and shows it.
  void CP_Name_Par(std::string_view s);
  void CP_InsertFX_Par(int index, std::string_view s);
  void CP_MasterFX1_Par(std::string_view s);
  void CP_MasterFX2_Par(std::string_view s);
  void CP_MasterFXO_Par(std::string_view s);
  void CP_MasterEQ_Par(std::string_view s);
  void CP_ArpPar_Par(std::string_view s);
  void CP_ArpA_Par(std::string_view s);
  void CP_ArpB_Par(std::string_view s);
  void CP_Common_Par(std::string_view s);
  void CP_Channel_Par(int index, std::string_view s);

  // The parameter-change handlers of the groups, each patching one field.
  void SetCombiCommonParameter(int g, int p, int hi, int lo);
  void SetSongCommonParameter(int g, int p, int hi, int lo);
  void UpdateChnPar(int g, int p, int hi, int lo);
  void UpdateArpPar(int g, int p, int hi, int lo);
  void UpdateArpA(int g, int p, int hi, int lo);
  void UpdateArpB(int g, int p, int hi, int lo);
  void UpdateCmbEQ(int g, int p, int hi, int lo);
  void UpdateIFX(int g, int p, int hi, int lo);
  void UpdateMasterFXs(int g, int p, int hi, int lo);
  void UpdateValve(int g, int p, int hi, int lo);

  // The sections whole, as the loads and the parameter changes write them.
  CombiSections& Sections();
  // Runs a change of the page's buffer on its road: the combination's is told
  // to its document (EditBuffer::Change); the song set-up is no document.
  template <class F> void ChangeBuffer(F&& change, EditPace pace = EditPace::Now);
  // "" when the buffer holds a whole record (every section of its size),
  // else "no combination is being edited" (or song set-up).
  std::string HeldFault() const;
  // "combination" or "song set-up", as the refusals name the page's item.
  const char* ItemWord() const;
  void ApplyCombiChange(std::string_view body);
  // Cuts a record (a combination or song set-up) into the buffer and shows
  // it: insert effects 1 to insertSlots and every channel of the page.
  void LoadSections(std::string_view data, int insertSlots);
  void SetCommonParameter(int p, int lo);
  void UpdateArpSection(Bytes& a, const char* tag, int pageLabel, int p, int hi, int lo);
  // A slot's effect type changed by a parameter change; false (nothing
  // changed) for a type no program or combination holds (past 102).
  bool ChangeEffectType(int slot, int type);
  void ReadValveSettings(int slot);
  // The loaders: the open effect windows take their slot controls, the
  // valve window its values.
  void ShowEffectSlots();
  void ShowChannelProgram(int index);
  bool ChannelSelected(int channel) const;
  std::string T(TextKind k, int v) const { return texts_.Text(k, v); }
  CombiView* ArpWindow(const char* tag) const;
  CombiView* EqWindow() const;
  // Calls f on the flow and the mixer window, those that are open.
  template <class F> void FlowAndMixer(F f) const {
    if (views_.Flow) f(*views_.Flow);
    if (views_.Mixer) f(*views_.Mixer);
  }

  Kind kind_;
  AppState& state_;
  const ProgramTexts& texts_;
  CombiServices noServices_;
  CombiServices* services_;
  CombiViews views_;
};

template <class F>
void CombiEditor::ChangeBuffer(F&& change, EditPace pace) {
  if (IsSong())
    state_.Combi.SongSetupEditBuffer.Change(std::forward<F>(change), pace);
  else
    state_.Combi.CombiEditBuffer.Change(std::forward<F>(change), pace);
}

}  // namespace pel

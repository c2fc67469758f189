/*
 * Connects the program and combination engines to the application's effect, MOSS, message and edit
 * buffer code. The methods are thin forwards that keep no state beyond the application reference.
 * The two classes share the effect functions but report to different edit buffers:
 * EditBuffer(true) for programs, EditBuffer(false) for combinations.
 */
#include "shell/standard_services.h"

#include "app/application.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_slot.h"
#include "midi/edit_buffer_documents.h"
#include "midi/transfers.h"
#include "moss/moss_editor.h"
#include "moss/moss_state.h"

namespace pel {

Bytes StandardProgramServices::GetDefaultMfxBlock(int type) const { return pel::GetDefaultMfxBlock(type); }

// The pel:: prefix reaches the free function; the bare name would find this method.
void StandardProgramServices::SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {
  pel::SetMfxParameter(app_, block, slot, p, hi, lo);
}

void StandardProgramServices::ShowMfxType(std::string_view block, int slot, int type) {
  pel::ShowMfxType(app_, block, slot, type);
}

void StandardProgramServices::UpdateMossPar(int group, int p, int hi, int lo) {
  app_.Moss().UpdateMossPar(group, p, hi, lo);
}

std::string StandardProgramServices::MossOscTypeText(std::string_view mossProgram, int osc) const {
  return app_.Moss().OscTypeText(mossProgram, osc);
}

void StandardProgramServices::ShowMossPage(int page) { app_.Moss().ShowMossPage(page); }

// Control() may give null; the request is then dropped, as in the two envelope methods below.
void StandardProgramServices::MossShowPopUp(int entry) {
  if (MossEditorControl* c = app_.Moss().Control()) c->ShowPopUp(entry);
}

int StandardProgramServices::GetMossPar(int entry) const { return app_.Moss().GetMossPar(entry); }

void StandardProgramServices::SetMossSelectedOsc(int o) { app_.State().Moss.Page.MossSelectedOsc = o; }

void StandardProgramServices::MossAmpEnvelope() {
  if (MossEditorControl* c = app_.Moss().Control()) c->AmpEenvel();
}

void StandardProgramServices::MossEgEnvelopes() {
  if (MossEditorControl* c = app_.Moss().Control())
    for (int n = 1; n <= 4; ++n) c->EGenvel(n);
}

// Loaded takes the key first, the reverse of this method's order.
void StandardProgramServices::EditBufferLoaded(const Bytes& before, EditBufferKey key) {
  app_.EditBuffer(true).Loaded(key, before);
}
void StandardProgramServices::EditBufferChanged(EditPace pace, EditBufferKey key) { app_.EditBuffer(true).Changed(key, pace); }

Bytes StandardCombiServices::GetDefaultMfxBlock(int type) const { return pel::GetDefaultMfxBlock(type); }

void StandardCombiServices::SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {
  pel::SetMfxParameter(app_, block, slot, p, hi, lo);
}

void StandardCombiServices::ShowMfxType(std::string_view block, int slot, int type) {
  pel::ShowMfxType(app_, block, slot, type);
}

bool StandardCombiServices::TransmitAllRunning() const {
  // The parameter-list window's transmission: paced by its timer, or by the
  // instrument's ACKs while "Sync to Triton" is on.
  ListTransmit& list = app_.Transfer().ListTransmitWindow();
  // A nonzero mode alone is not enough: the timer must be active or sync on. Under sync the ACKs
  // set the pace, so an idle timer does not mean the transmission has ended.
  return list.TransmitAllMode != 0 && (list.Timer1().IsActive() || app_.State().Transfers.ListTransmitSync);
}

void StandardCombiServices::ShowMessage(const std::string& text) { app_.Ui().ShowMessage(text); }

// False picks the combination buffer; true here would mark the program's edit instead.
void StandardCombiServices::EditBufferLoaded(const Bytes& before, EditBufferKey key) {
  app_.EditBuffer(false).Loaded(key, before);
}
void StandardCombiServices::EditBufferChanged(EditPace pace, EditBufferKey key) { app_.EditBuffer(false).Changed(key, pace); }

}  // namespace pel

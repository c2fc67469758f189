/*
 * Puts a changed mark, a document name and a one-step cancel around the drum map editor. Edits go
 * to the editor first, and the record bytes before and after decide whether the map counts as
 * changed. StartEdit must run before the edits that CancelEdit is to take back. A successful save,
 * a new map or a drop sets name and mark afresh and announces them.
 */
#include "tools/drum_map_document.h"

#include <utility>

#include "app/file_dialog.h"
#include "app/prompts.h"
#include "tools/cakewalk_export.h"

namespace pel {

std::string DrumMapDocument::DocumentName() const {
  const std::string& name = editor_.Map.DrumMapFileName;
  // Until the first save DrumMapFileName holds the kit's caption, which must be turned into a file
  // name; afterwards it holds the chosen path.
  return saved_ ? name : DrumKitFileNameOfCaption(name);
}

void DrumMapDocument::SetChanged(bool changed) {
  if (changed_ == changed) return;
  changed_ = changed;
  MarkOrNameChanged();
}

void DrumMapDocument::Create(DrumMapKind kind, const std::string& caption,
                             const std::vector<std::string>& highLayerTexts) {
  editor_.Create(kind, caption, highLayerTexts);
  editStart_.reset();
  saved_ = false;
  // Set directly, because SetChanged returns early when the map is already marked, and the new
  // name must be announced even then.
  changed_ = true;
  // A new map: its name is the kit's.
  MarkOrNameChanged();
}

void DrumMapDocument::Scroll() {
  if (!editor_.HasRows()) return;
  // The display order is saved with the map.
  editor_.Scroll();
  // After the turn the same row can show another record, so a kept record could be restored into
  // the wrong place.
  editStart_.reset();
  SetChanged(true);
}

std::string DrumMapDocument::EditName(int row, const std::string& text) {
  const Bytes* record = editor_.RecordOf(row);
  // A copy is needed because the edit writes into the very record the pointer names. Typing the
  // same name again leaves the mark as it was.
  const Bytes before = record ? *record : Bytes();
  std::string name = editor_.EditName(row, text);
  if (record && *record != before) SetChanged(true);
  return name;
}

std::optional<std::string> DrumMapDocument::EditLevel(int row, int column, const std::string& text) {
  const Bytes* record = editor_.RecordOf(row);
  const Bytes before = record ? *record : Bytes();
  std::optional<std::string> shown = editor_.EditLevel(row, column, text);
  if (record && *record != before) SetChanged(true);
  return shown;
}

void DrumMapDocument::SetChannel(int row, int channel1to16, bool toEnd) {
  // With toEnd many rows may change, so the whole record list is compared.
  const std::vector<Bytes> before = editor_.Map.DrumMapRecords;
  editor_.SetChannel(row, channel1to16, toEnd);
  editStart_.reset();
  if (editor_.Map.DrumMapRecords != before) SetChanged(true);
}

void DrumMapDocument::SetOutput(int row, int port, bool toEnd) {
  const std::vector<Bytes> before = editor_.Map.DrumMapRecords;
  editor_.SetOutput(row, port, toEnd);
  editStart_.reset();
  if (editor_.Map.DrumMapRecords != before) SetChanged(true);
}

void DrumMapDocument::StartEdit(int row) {
  editStart_.reset();
  // A row without a record leaves nothing to cancel. The mark is taken before the edit can set it.
  if (const Bytes* record = editor_.RecordOf(row)) editStart_ = EditStart{row, *record, changed_};
}

void DrumMapDocument::CancelEdit() {
  if (!editStart_) return;
  // Taken out and cleared in one step, so a second cancel does nothing.
  const EditStart start = *std::exchange(editStart_, std::nullopt);
  Bytes* record = editor_.RecordOf(start.Row);
  if (!record || record->size() != start.Record.size()) return;
  *record = start.Record;
  // A map that was unmarked when the box opened becomes unmarked again; one with earlier edits
  // stays marked.
  SetChanged(start.Marked);
}

void DrumMapDocument::Drop() {
  editor_ = DrumMapEditor();
  editStart_.reset();
  saved_ = false;
  changed_ = false;
  MarkOrNameChanged();
}

std::string DrumMapDocument::Question(DocumentDrop) const { return "Save Cubase Drum Map?"; }

bool DrumMapDocument::Save() {
  if (!editor_.HasRows()) return false;
  FileChooserRequest request;
  request.Save = true;
  request.DefaultExtension = "drm";
  request.Filter = "Cubase Drum Map (*.drm)|*.drm|";
  request.Title = "Create Cubase Drum Map File";
  std::string path = DocumentName();
  if (!dialogs_.ShowOwnFileDialog(request, path)) return false;
  return WriteTo(path);
}

bool DrumMapDocument::WriteTo(const std::string& path) {
  // A saved map gives no message; a write that fails says which file and
  // why, and the map keeps its name and mark.
  std::string error;
  // SaveImage joins the current records, so edits made since the last parse are included. The
  // stored DrumMapImage may lack them.
  if (!WriteDrumMapFile(path, editor_.SaveImage(), &error)) {
    // A path under 3 characters is refused with no error text, and then no message appears.
    if (!error.empty()) DocumentPrompts().ShowMessage(error);
    return false;
  }
  editor_.Map.DrumMapFileName = path;
  editStart_.reset();
  saved_ = true;
  changed_ = false;
  MarkOrNameChanged();
  return true;
}

}  // namespace pel

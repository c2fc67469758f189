// The drum map made in the Cubase drum map editor, as a document the user
// changes: a map created, edited or scrolled and not saved since is changed,
// and is asked for before its window closes, before Create makes another, and
// (with every document) before the program quits or changes model. Save is
// the editor's Save As: it always asks where, and the map takes the file's
// name once it is written there. Closing the window drops the map; a window
// built again starts with none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/changed_documents.h"
#include "tools/drum_map_editor.h"

namespace pel {

class DrumMapDocument : public ChangedDocument {
 public:
  DrumMapDocument(Prompts& prompts, FileDialog& dialogs) : ChangedDocument(prompts), dialogs_(dialogs) {}

  const DrumMapEditor& Map() const { return editor_; }

  // The file the map was saved to, or the name Save proposes (the drum
  // kit's, as it was made); nothing while there is no map.
  std::string DocumentName() const override;
  bool IsChanged() const override { return changed_; }
  // Save As: the chooser, then the map written whole.
  bool Save() override;

  // The edits of the editor (DrumMapEditor); each marks the map changed.
  void Create(DrumMapKind kind, const std::string& caption, const std::vector<std::string>& highLayerTexts);
  void Scroll();
  std::string EditName(int row, const std::string& text);
  std::optional<std::string> EditLevel(int row, int column, const std::string& text);
  void SetChannel(int row, int channel1to16, bool toEnd);
  void SetOutput(int row, int port, bool toEnd);

  // An edit box opens on a row: the map keeps the row's record and its mark
  // as the box found them, and Esc in the box (CancelEdit) gives both back.
  // Anything else that changes the map or its mark (another map, a scroll, a
  // channel or output, a save, the drop) forgets them.
  void StartEdit(int row);
  void CancelEdit();

  // The window closed: the map is gone, unchanged.
  void Drop();

 protected:
  std::string Question(DocumentDrop road) const override;

 private:
  // Writes the map whole to `path`; a failed write says so.
  bool WriteTo(const std::string& path);
  void SetChanged(bool changed);

  // A row's record and the mark as the open edit box found them.
  struct EditStart {
    int Row = -1;
    Bytes Record;
    bool Marked = false;  // the map's mark
  };

  FileDialog& dialogs_;
  DrumMapEditor editor_;
  std::optional<EditStart> editStart_;
  bool changed_ = false;
  bool saved_ = false;  // DrumMapFileName names the file the map was saved to
};

}  // namespace pel

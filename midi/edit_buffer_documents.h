// The program and combination edit buffers as documents the user changes.
// Choosing another program or combination drops the buffer without a
// question, as on the instrument; the quit and a model change ask for a
// buffer holding an edit not written (see EditBufferOrigin): Yes stores it
// in its slot of the editor's image as WRITE does (a slot dump, sent on line
// too), so the store keeps it; No goes on without it; Cancel keeps it.
// A MOSS program is edited in the program edit buffer and is asked for with
// it. The buffer is never saved to a file: no chooser opens for it.
#pragma once

#include <string>

#include "app/application.h"
#include "app/changed_documents.h"
#include "midi/write_to_triton.h"

namespace pel {

class EditBufferDocument : public ChangedDocument {
 public:
  // The program edit buffer (programs) or the combination edit buffer.
  EditBufferDocument(Application& app, WriteOperation& write, bool programs);

  // The slot and the edited name: "A000 Noisy Stabber".
  std::string DocumentName() const override;
  // The buffer builds a record other than the one it was loaded with and
  // the one in its slot of the editor's image.
  bool IsChanged() const override;
  // Writes the buffer into its slot; a slot that cannot be written (the GM
  // bank) or a write that did not land says why and returns false.
  bool Save() override;

 protected:
  // "Write the edited program into its slot?"
  std::string Question(DocumentDrop road) const override;
  std::string OwnFile() const override { return {}; }
  DocumentSaveChooser SaveChooser() const override { return {}; }
  bool WriteTo(const std::string&) override { return false; }
  // Save As has no file to ask for: the chooser never opens.
  bool ReadyToSave() override { return false; }

 private:
  const EditBufferOrigin& Origin() const;
  Bytes Built() const;
  const Bytes* SlotRecord() const;
  std::string Kind() const;

  Application& app_;
  WriteOperation& write_;
  bool programs_;
};

}  // namespace pel

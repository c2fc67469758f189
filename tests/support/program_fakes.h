// Recording stand-ins for the views and texts of the program engine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "program/program_editor.h"

namespace pel::test {

// Records every call as one line ("ParV(32)=text", "TPs(80):=5",
// "ParS(33)=MagentaLed(1)", "UpdateCon(41,-3, -3)", "UpDateMe").
class RecordingProgramView : public ProgramView {
 public:
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;
  void SetEnabled(Ctl c, int index, bool on) override;
  void SetVisible(Ctl c, int index, bool on) override;
  void SetTextColour(Ctl c, int index, int bbggrr) override;
  void Act(ViewAction a) override;
  void UpdateCon(int control, int value, const std::string& text) override;
  bool IsVisible() const override { return Visible; }

  bool Has(const std::string& line) const;
  // The last text written to a control ("" when none).
  std::string TextOf(Ctl c, int index = kNoIndex) const;
  void Clear() { Calls.clear(); }

  std::vector<std::string> Calls;
  std::map<std::string, std::string> Texts;
  bool Visible = true;
};

// Texts that name the formatter or table and the value: "Pan(64)".
class NamingProgramTexts : public ProgramTexts {
 public:
  std::string Text(TextKind kind, int value) const override;
  std::string MultisampleName(int n, int memory) const override;
};

// Default blocks of a recognisable form and a record of effect changes.
class RecordingProgramServices : public ProgramServices {
 public:
  Bytes GetDefaultMfxBlock(int type) const override;
  void SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) override;
  void ShowMfxType(std::string_view block, int slot, int type) override;
  void UpdateMossPar(int group, int p, int hi, int lo) override;
  std::vector<std::string> Calls;
};

// A record of n bytes in which neighbouring bytes differ.
Bytes PatternedRecord(int n);

// "ParV(32)" or "PQ".
std::string ControlKey(Ctl c, int index);

}  // namespace pel::test

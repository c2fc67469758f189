// The records of the subsystems that the program-wide state reaches by
// reference, kept here in one place.
#include "app/app_state.h"

#include "banks/copy_buffers.h"
#include "combi/combi_state.h"
#include "drums_arp_global/arp_state.h"
#include "effects/effect_system.h"
#include "effects/effect_windows.h"
#include "files/bank_manager_images.h"
#include "moss/moss_state.h"
#include "param_lists/list_state.h"
#include "program/program_state.h"
#include "tools/genetics_model.h"
#include "tools/tool_state.h"

namespace pel {

struct SubsystemRecords {
  explicit SubsystemRecords(const ModelProfile& p) : BankManager(p) {}
  BankManagerImages BankManager;
  ProgramEditing Program;
  CombiEditing Combi;
  EffectWindowSet EffectWindows;
  GeneticsState Genetics;
  CopyBuffers Copies;
  MossEditing Moss;
  ToolState Tools;
  ArpeggiatorState Arp;
  ParameterListState Lists;
};

AppState::AppState()
    // The profile is filled later (the model is chosen at start-up): the
    // images, holding nothing until then, take the model chosen.
    : records_(std::make_unique<SubsystemRecords>(Profile)),
      EditorImage(Profile, RecordWidth::Model),
      BankManager(records_->BankManager),
      Program(records_->Program),
      Combi(records_->Combi),
      EffectWindows(records_->EffectWindows),
      Genetics(records_->Genetics),
      Copies(records_->Copies),
      Moss(records_->Moss),
      Tools(records_->Tools),
      Arp(records_->Arp),
      Lists(records_->Lists) {}

AppState::~AppState() = default;

}  // namespace pel

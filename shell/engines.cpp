// The program put together: the engines of every subsystem are built here in
// a fixed order, and the hooks between them are filled here (those that reach
// windows beside the window installers, shell/ui/window_hooks.cpp).
#include "app/application.h"

#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/parameter_changes.h"
#include "app/sent_acts.h"
#include "banks/category_library.h"
#include "banks/library_links.h"
#include "banks/phantom_banks.h"
#include "banks/slot_takes.h"
#include "banks/slot_writes.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "combi/combi_pages.h"
#include "combi/song_setup_files.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/pattern_model.h"
#include "effects/effect_library.h"
#include "files/bank_manager_files.h"
#include "files/editor_part_sends.h"
#include "files/exb_pcm_names.h"
#include "files/pcg_manager.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/place_sends.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "moss/moss_editor.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "param_lists/parameter_lists.h"
#include "program/name_tables.h"
#include "program/param_descriptors.h"
#include "program/program_editor.h"
#include "program/program_pages.h"
#include "program/standard_program_texts.h"
#include "shell/popup_actions.h"
#include "shell/put_back_sends.h"
#include "shell/receive_hookup.h"
#include "shell/standard_services.h"
#include "tools/drum_map_document.h"
#include "tools/export_services.h"

namespace pel {

Application::Application(std::filesystem::path workingFolder, TimerFactory timers, Prompts* prompts,
                         std::unique_ptr<Clock> clock)
    : timers_(std::move(timers)),
      prompts_(prompts ? prompts : &defaultPrompts_),
      clock_(clock     ? std::move(clock)
             : timers_ ? std::unique_ptr<Clock>(std::make_unique<SteadyClock>())
                       : std::unique_ptr<Clock>(std::make_unique<ManualClock>())),
      midi_(std::make_unique<MidiSender>(state_)),
      senderLink_(std::make_unique<MidiSenderLink>(*midi_)),
      moss_(std::make_unique<MossEditor>(state_,
                                         [this](int mode, int group, int parameter, int value,
                                                std::string_view control) {
                                           const auto named = midi_->From(control, "MOSS page");
                                           midi_->SendProgramParameter(mode, group, parameter, value);
                                         })),
      receiveServices_(std::make_unique<ApplicationReceiveServices>(*this)),
      programTexts_(std::make_unique<StandardProgramTexts>(state_)),
      programServices_(std::make_unique<StandardProgramServices>(*this)),
      program_(std::make_unique<ProgramEditor>(state_, *programTexts_, programServices_.get())),
      combiServices_(std::make_unique<StandardCombiServices>(*this)),
      combi_(std::make_unique<CombiEditor>(CombiEditor::Kind::Combi, state_, *programTexts_, combiServices_.get())),
      song_(std::make_unique<CombiEditor>(CombiEditor::Kind::Song, state_, *programTexts_, combiServices_.get())),
      combiPages_(std::make_unique<CombiPages>(*combi_, *song_)),
      programPages_(std::make_unique<ProgramPages>(*program_, combiPages_.get())),
      receive_(std::make_unique<ReceiveDispatcher>(
          *this, ReceiveLinks{senderLink_.get(), programPages_.get(), nullptr, receiveServices_.get()})),
      ports_(std::make_unique<MidiPorts>(state_, *prompts_, *midi_)),
      fileDialog_(std::make_unique<FileDialog>(state_.Profile, nullptr, &windows_)),
      exports_(std::make_unique<ExportServices>(state_, *prompts_, *fileDialog_)),
      sendHooks_(std::make_unique<PartSendHooks>()),
      noCategoryLibraries_(std::make_unique<LibraryLinks>()) {
  // Each modal message or question counts while it is up: a window unloaded
  // meanwhile waits for it.
  prompts_->CountModalRunsIn(&windows_);
  state_.WorkingFolder = std::move(workingFolder);
  // A file-size limit met while writing is reported as a failed write; by
  // default the system would end the program there, mid-write.
  IgnoreFileSizeLimitSignal();
  // The value names now; the sample and effect type names with every model
  // set up.
  LoadValueNameTables(state_.Names);
  hooks_.LoadSampleNameTables = [this](const ModelProfile&) {
    LoadSampleNameTables(state_.Names, state_.Profile, WorkingFolder());
    // The EXB-PCM boards' names follow on every model that takes the boards.
    if (!state_.Profile.IsLE()) FillExbPcmNameTables(state_.Names, state_.Profile);
  };
  hooks_.LoadEffectTypeNames = [this](const ModelProfile&) { LoadEffectTypeNames(state_.Names); };
  startSongSetup_ = [this] { song_->SetSongSetup(BuildInitialSongSetup(state_.Profile)); };
  popupActions_ = std::make_unique<AppPopupActions>(*this);
  keys_.PcKeyDown = [this](int& key) { keyboard_.Keyboard().HandlePcKeyDown(key); };
  keys_.PcKeyUp = [this](int key) { keyboard_.Keyboard().HandlePcKeyUp(key); };
  modes_.SendModeChange = [this](int mode) { midi_->SendModeChange(mode); };
  keyboard_.SendShort = [this](int status, int data1, int data2) { midi_->SendShortMessage(status, data1, data2); };
  keyboard_.BuildCurrentProgram = [this] { return program_->BuildCurrentProgram(); };
  // A snapshot taken is acknowledged with a beep (the snapshots window, once
  // built, adds its row here as well).
  keyboard_.SnapshotAdded = [this](bool) { prompts_->Beep(); };
  // The program's own dumps come back as the program's: they answer no act
  // that waits for the instrument.
  midi_->Hooks.LoopBack = [this](const Bytes& message) {
    receive_->ReceiveSysEx(message, ReceiveDispatcher::Source::Program);
  };
  midi_->Hooks.UpdateFromParameterChange = [this](const Bytes& body) {
    receive_->Road().UpdateFromSentParameterChange(body);
  };
  midi_->Hooks.UpdateFromDrumParameterChange = [this](const Bytes& body) {
    receive_->Road().UpdateFromDrumParameterChange(body);
  };
  midi_->Hooks.UpdateFromPatternParameterChange = [this](const Bytes& body) {
    receive_->Road().UpdateFromPatternParameterChange(body);
  };
  ports_->MoveLearnTarget = [this](int value) { keyboard_.Keyboard().MoveLearnTarget(value); };
  // An answer is judged by when it came: the ports say it (-1: now), and the
  // conversation's deadlines take what came meanwhile first.
  ports_->ReceiveSysEx = [this](const Bytes& message) {
    receive_->ReceiveSysEx(message, ReceiveDispatcher::Source::Instrument, ports_->ArrivedAtMs());
  };
  // On line, the edits the start put back go to the instrument.
  ports_->WentOnLine = [this] { SendPutBackEdits(*this); };
  // A record the editor would not hold is not sent: the message window says why.
  midi_->Hooks.SayNotSent = [this](const std::string& text) { prompts_->ShowMessage(text); };
  fileDialog_->SetMidiInputsEnabled = [this](bool on) { ports_->InputsEnabled = on; };
  program_->Views().Moss = moss_.get();
  // A key whose window is not there beeps rather than doing nothing.
  windows_.Unavailable = [this](WindowId) { prompts_->Beep(); };
  // The waits for the instrument, before the transfers that start them (their
  // time-outs made after the receive side's timers).
  conversation_ = std::make_unique<Conversation>(state_.Profile, *clock_, MakeTimer());
  conversation_->Output = [this](const Bytes& message) {
    if (MidiOutput* output = midi_->Output(); output && !state_.Run.OfflineMode) {
      midi_->WentOut(message);
      output->SendMessage(message);
    }
  };
  conversation_->Status = [this](const std::string& text) { state_.Status.StatC = text; };
  conversation_->StatusGone = [this](const std::string& text) {
    if (state_.Status.StatC == text) state_.Status.StatC.clear();
  };
  conversation_->TakeArrived = [this] { ports_->TakeArrived(); };
  midi_->SetConversation(conversation_.get());
  waits_ = std::make_unique<InstrumentWaits>(*conversation_, *prompts_);
  sends_ = std::make_unique<SentActs>(*conversation_, *prompts_);
  transfers_ = std::make_unique<Transfers>(*this);
  // An act that gathered its kit and pattern writes writes each file once.
  transfers_->Store().Write = [this](const StoreOwed& owed) { WriteOwedStore(*this, owed); };
  drums_ = std::make_unique<DrumKits>(*this);
  combiPages_->SetOthers(drums_.get());
  libraries_ = std::make_unique<ItemLibraries>(*this);
  transfers_->Write().ExportCubaseScript = [this] { exports_->ExportCubaseScript(false); };
  // The Drum Kits window's Transmit Current Drum Kit sends the kit as every
  // place the editor holds is sent: taken on the instrument's ACK.
  transfers_->DrumKitWindow().SendKit = [this](int kit) { SendHeldPlace(*this, HeldPlace::DrumKit, kit); };
  // The slot a Write with the WRITE command reached takes the item as every
  // slot a write reached takes its record.
  transfers_->Write().TakeWritten = [this](bool programs, int bank, int number, const Bytes& item) {
    return TakeSlot(*this, programs ? BankKind::Programs : BankKind::Combis, bank, number, item,
                    CurrentSlotRule::Left);
  };
  // A Write without the WRITE command writes its slot as every slot is
  // written.
  transfers_->Write().WriteSlot = [this](bool programs, int bank, int number, const Bytes& item,
                                         std::function<void()> taken, std::function<void()> ended,
                                         std::function<std::string()> notTaken) {
    auto went = std::make_shared<bool>(false);
    SlotWrite write{item, bank, number};
    write.FromEditBuffer = true;
    const std::size_t waits =
        WriteSlots(*this, programs ? BankKind::Programs : BankKind::Combis, {write}, {},
                   [went, taken = std::move(taken)](int, int) {
                     *went = true;
                     if (taken) taken();
                   },
                   std::move(ended), std::move(notTaken))
            .Waiting;
    return waits > 0 || *went;
  };
  // The pattern model takes its part behind the drum kits.
  patterns_ = std::make_unique<PatternModel>(*this);
  drums_->SetNext(patterns_.get());
  patterns_->KeySampleNames = [this](int kit, int key) {
    if (!TritonImage::ValidDrumKit(kit)) return std::string();
    return drums_->GetKeySampleNames(DrumKeyRecordOf(state_.EditorImage.DrumKit(kit), key));
  };
  lists_ = std::make_unique<ParameterLists>(*this);
  // The parameter lists build and send what the small transmit window asks
  // for, step on with each ACK, and rebuild the sequencer list with every
  // model set up.
  ParameterLists* lists = lists_.get();
  ListTransmitHooks& listHooks = transfers_->ListTransmitWindow().Hooks;
  listHooks.BuildProgramParameterList = [lists] { lists->Build(ParameterListKind::Program); };
  listHooks.BuildCombiParameterList = [lists] { lists->Build(ParameterListKind::Combi); };
  listHooks.StartProgramTransmitAll = [lists] { lists->StartProgramTransmitAll(); };
  listHooks.StartCombiTransmitAll = [lists] { lists->StartCombiTransmitAll(); };
  listHooks.StartSeqTransmitAll = [lists] { lists->StartSeqTransmitAll(); };
  listHooks.SendNextParameter = [lists] { lists->SendNextParameter(); };
  // A refused parameter change no control named is named after the list row
  // that sends it.
  // In program edit the oscillators' groups are the oscillator page's.
  midi_->Hooks.ParameterName = [this, lists](int mode, int group, int parameter) {
    if (mode == state_.Profile.Modes.ProgramEdit)
      if (std::string name = OscChangeName(group, parameter); !name.empty()) return name;
    return lists->ChangeName(mode, group, parameter);
  };
  listHooks.Running = [lists] { return lists->Running(); };
  listHooks.GroupCaption = [lists](int header) { return lists->GroupCaption(header); };
  listHooks.Stop = [lists](const std::string& why, bool closeWindow) { lists->Stop(why, closeWindow); };
  hooks_.BuildSeqParameterList = [this](const ModelProfile& p) { BuildSeqParameterList(state_.Lists, p); };
  programLibrary_ = std::make_unique<CategoryLibrary>(*this, CategoryLibraryKind::Programs);
  combiLibrary_ = std::make_unique<CategoryLibrary>(*this, CategoryLibraryKind::Combis);
  // Other windows (genetics) file programs straight into the library.
  programLibraryLinks_ = std::make_unique<ProgramLibraryLinks>(*programLibrary_);
  PlugCategoryLibraries(programLibraryLinks_.get());
  programPhantoms_ = std::make_unique<PhantomBanks>(*this, PhantomKind::Programs);
  combiPhantoms_ = std::make_unique<PhantomBanks>(*this, PhantomKind::Combis);
  mossLibrary_ = std::make_unique<MossLibrary>(*this);
  mossPhantom_ = std::make_unique<MossPhantomBanks>(*this);
  effectLibrary_ = std::make_unique<EffectLibrary>(*this);
  // The documents the user changes live for the run, whether their windows
  // are loaded or not: a changed one is asked for before the program quits or
  // changes model. The program and combination edit buffers first,
  editBufferDocuments_[0] = std::make_unique<EditBufferDocument>(*this, transfers_->Write(), true);
  editBufferDocuments_[1] = std::make_unique<EditBufferDocument>(*this, transfers_->Write(), false);
  for (const auto& document : editBufferDocuments_) windows_.AddDocument(*document);
  transfers_->Write().Wrote = [this](bool programs, int bank, int number, EditBufferKey key) {
    EditBuffer(programs).Written(key, bank, number);
  };
  // A current item received or looped back goes into the edit buffer by
  // the buffer's door.
  receive_->EnterEditBuffer = [this](bool programs, EditEntry entry) {
    return EditBuffer(programs).Enter(std::move(entry));
  };
  // then the PCG Manager's file,
  pcgDocument_ = std::make_unique<PcgFileDocument>(*this);
  windows_.AddDocument(*pcgDocument_);
  // the libraries,
  windows_.AddDocument(programLibrary_->FileCommands());
  windows_.AddDocument(combiLibrary_->FileCommands());
  windows_.AddDocument(mossLibrary_->FileCommands());
  windows_.AddDocument(libraries_->Drums.FileCommands());
  windows_.AddDocument(libraries_->Patterns.FileCommands());
  windows_.AddDocument(effectLibrary_->FileCommands());
  // the Bank Manager's two images, built with its window or not,
  for (int n = 0; n < 2; ++n) {
    bankManagerFiles_[static_cast<std::size_t>(n)] = std::make_unique<BankManagerImageFile>(*this, n);
    windows_.AddDocument(*bankManagerFiles_[static_cast<std::size_t>(n)]);
  }
  // the banks of the phantom sets, each changed bank in turn.
  for (PhantomSet* set : {static_cast<PhantomSet*>(programPhantoms_.get()), static_cast<PhantomSet*>(combiPhantoms_.get()),
                          static_cast<PhantomSet*>(mossPhantom_.get())})
    for (int bank = 0; bank < kPhantomBankCount; ++bank) windows_.AddDocument(set->BankDocument(bank));
  // and the map of the Cubase drum map editor.
  drumMap_ = std::make_unique<DrumMapDocument>(*prompts_, *fileDialog_);
  windows_.AddDocument(*drumMap_);
}

Application::~Application() { prompts_->CountModalRunsIn(nullptr); }
}  // namespace pel

// The application object: the program-wide state and the engines that work
// on it, reached through accessors. The engines are built and hooked together
// by the shell (shell/engines.cpp); this header only names them, and
// app/application.cpp keeps the members that need none of them. Tests build a
// fresh one.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/instrument_waits.h"
#include "app/key_routing.h"
#include "app/keyboard_service.h"
#include "app/mode_switch.h"
#include "app/prompts.h"
#include "app/timer.h"
#include "app/window_registry.h"

namespace pel {

class MidiSender;
class ReceiveSender;
class MossEditor;
class ReceiveServices;
class StandardProgramTexts;
class ProgramServices;
class ProgramEditor;
class CombiServices;
class CombiEditor;
class CombiPages;
class ProgramPages;
class ReceiveDispatcher;
class MidiPorts;
class FileDialog;
class ExportServices;
struct PartSendHooks;
class LibraryLinks;
class CategoryLibrary;
class PhantomBanks;
class DrumKits;
struct ItemLibraries;
class Transfers;
class SentActs;
class PatternModel;
class ParameterLists;
class MossLibrary;
class EffectLibrary;
class MossPhantomBanks;
class PopupActions;
class BankManagerImageFile;
class PcgFileDocument;
class EditBufferDocument;
class DrumMapDocument;

class Application {
 public:
  // prompts: the message windows; tests pass a RecordingPrompts (the default
  // records and answers OK). clock: the time the deadlines count by; without
  // one, the steady clock when timers are given, a manual clock when not
  // (whoever makes timers that tick by hand passes a ManualClock too).
  explicit Application(std::filesystem::path workingFolder, TimerFactory timers = {},
                       Prompts* prompts = nullptr, std::unique_ptr<Clock> clock = nullptr);
  Application(const Application&) = delete;  // hooks and prompts point into it
  Application& operator=(const Application&) = delete;
  ~Application();

  Prompts& Ui() { return *prompts_; }

  AppState& State() { return state_; }
  const AppState& State() const { return state_; }
  ModelProfile& Profile() { return state_.Profile; }
  Settings& Config() { return state_.Config; }
  TritonImage& Image() { return state_.EditorImage; }
  Flags& RunFlags() { return state_.Run; }
  const std::filesystem::path& WorkingFolder() const { return state_.WorkingFolder; }

  // Reads the settings file and the recent-files list of the working folder.
  void ReadSettingsAndRecentFiles();
  // The model the settings name (80, 81, 82, or 81 with IsExtreme), or 0 when
  // the model chooser must ask (no settings, the Triton LE, any other value).
  int ModelFromSettings(bool* isExtreme) const;
  // Sets up the model the program serves for its whole run (start-up calls it
  // once): the profile with the settings' global channel, recorded in the
  // settings, and the start model. A later call changes nothing: every
  // container keeps the form it was made with. (The model menu does not call
  // it: it names the next start's model in the settings and the program
  // closes.)
  void ChooseModel(int code, bool isExtreme);
  bool WriteSettingsFile(std::string* error = nullptr) const;
  // The same, with a failure shown in the message window.
  bool WriteSettingsFileReporting();

  // Everything the program sends to the instrument.
  MidiSender& Midi() { return *midi_; }
  // Everything it receives: the receive dispatcher with its dump receivers
  // and the update road of parameter changes.
  ReceiveDispatcher& Receive() { return *receive_; }
  // The MIDI ports (attach a MidiSystem, then OpenMidiPorts).
  MidiPorts& Ports() { return *ports_; }
  // The program being edited: its edit buffer, loader and parameter-change
  // engine. Its pages object is the receive side's editor pages; the other
  // editors plug in behind it (ProgramPages::SetOthers).
  ProgramEditor& Program() { return *program_; }
  ProgramPages& Pages() { return *programPages_; }
  // The combination and song-set-up pages' engines; they sit behind the
  // program pages (ProgramPages::SetOthers), and the drum kit and pattern
  // models plug in behind them (CombiPages::SetOthers).
  CombiEditor& Combi() { return *combi_; }
  CombiEditor& Song() { return *song_; }
  CombiPages& ComboPages() { return *combiPages_; }
  // The MIDI set-up, the bulk receive and transmit engines and the write to
  // the instrument, plugged into the receive side.
  Transfers& Transfer() { return *transfers_; }
  // The drum kits and their windows' state; the drum part of the editor
  // pages, behind the combination pages (the pattern model behind it:
  // DrumKits::SetNext).
  DrumKits& Drums() { return *drums_; }
  // The drum sound and pattern libraries.
  ItemLibraries& Libraries() { return *libraries_; }
  // The three parameter lists, their fillers and their paced transmission.
  ParameterLists& Lists() { return *lists_; }
  // The MOSS program library and the MOSS phantom banks (kept for the run).
  MossLibrary& MossLib() { return *mossLibrary_; }
  MossPhantomBanks& MossPhantom() { return *mossPhantom_; }
  // The effect system library (kept for the run; its window shows it).
  EffectLibrary& EffectLib() { return *effectLibrary_; }

  std::unique_ptr<Timer> MakeTimer() const;
  // The time the deadlines count by: the steady clock in the running
  // program, a manual clock when the program was made without timers (tests
  // move it).
  Clock& Time() { return *clock_; }
  // The one conversation with the instrument: what each message sent is
  // owed, in order, with its deadline; every answer goes to its request.
  Conversation& Talk() { return *conversation_; }
  // The acts waiting for the instrument's answer, each with its time-out and
  // the words it ends with.
  InstrumentWaits& Waits() { return *waits_; }
  // The sends the user is told about that wait for their own ACK.
  SentActs& Sends() { return *sends_; }
  ModelHooks& Hooks() { return hooks_; }

  // What a popup menu choice reaches in the running program (the MENUS
  // window's choices unless it is given others).
  PopupActions& PopupChoices() { return *popupActions_; }

  // The windows by name with their open flags, mode switching, key routing.
  WindowRegistry& Windows() { return windows_; }
  ModeSwitcher& Modes() { return modes_; }
  KeyRouter& Keys() { return keys_; }
  // The virtual keyboard, its MIDI output and its piano panel.
  KeyboardService& Keyboard() { return keyboard_; }
  // The MOSS editor: parameter model, value texts and the editor control.
  MossEditor& Moss() { return *moss_; }
  // The file dialog by file kind, shared by every file command.
  FileDialog& FileDialogs() { return *fileDialog_; }
  // The Cakewalk and Cubase exports other windows start.
  ExportServices& Exports() { return *exports_; }
  // The user arpeggio patterns and their step view; on the receive side it
  // takes the pattern dumps and changes and hands the rest to the next pages.
  PatternModel& Patterns() { return *patterns_; }
  // What the part sends of the Bank Manager and the PCG Manager need of
  // windows and models built elsewhere.
  PartSendHooks& SendHooks() { return *sendHooks_; }
  // The category libraries as other windows reach them; the library window
  // plugs itself in when it loads (null: the do-nothing libraries).
  LibraryLinks& CategoryLibraries() { return categoryLibraries_ ? *categoryLibraries_ : *noCategoryLibraries_; }
  void PlugCategoryLibraries(LibraryLinks* libraries) { categoryLibraries_ = libraries; }
  // The program and combination category libraries themselves (the library
  // windows show them; they live for the whole run).
  CategoryLibrary& ProgramLibrary() { return *programLibrary_; }
  CategoryLibrary& CombiLibrary() { return *combiLibrary_; }
  // The program and combination phantom banks (memory only, for the run).
  PhantomBanks& ProgramPhantoms() { return *programPhantoms_; }
  PhantomBanks& CombiPhantoms() { return *combiPhantoms_; }
  // The Bank Manager's working images 0 and 1 as documents the user changes
  // (for the run, whether the Bank Manager is built or not).
  BankManagerImageFile& BankManagerFile(int n) { return *bankManagerFiles_[n == 0 ? 0 : 1]; }
  // The PCG Manager's open file as a document (for the run).
  PcgFileDocument& PcgDocument() { return *pcgDocument_; }
  // The map of the Cubase drum map editor as a document (for the run; its
  // window empties it when it closes).
  DrumMapDocument& DrumMap() { return *drumMap_; }
  // The program (a MOSS program too) or the combination edit buffer as a
  // document (for the run).
  EditBufferDocument& EditBuffer(bool programs) { return *editBufferDocuments_[programs ? 0 : 1]; }

 private:
  AppState state_;
  TimerFactory timers_;
  RecordingPrompts defaultPrompts_;
  Prompts* prompts_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Conversation> conversation_;
  std::unique_ptr<InstrumentWaits> waits_;
  std::unique_ptr<SentActs> sends_;
  ModelHooks hooks_;
  WindowRegistry windows_;
  ModeSwitcher modes_{state_, windows_};
  KeyRouter keys_{windows_};
  KeyboardService keyboard_{state_, windows_, modes_};
  std::unique_ptr<MidiSender> midi_;
  std::unique_ptr<ReceiveSender> senderLink_;
  std::unique_ptr<MossEditor> moss_;
  std::unique_ptr<ReceiveServices> receiveServices_;
  std::unique_ptr<StandardProgramTexts> programTexts_;
  std::unique_ptr<ProgramServices> programServices_;
  std::unique_ptr<ProgramEditor> program_;
  std::unique_ptr<CombiServices> combiServices_;
  std::unique_ptr<CombiEditor> combi_;
  std::unique_ptr<CombiEditor> song_;
  std::unique_ptr<CombiPages> combiPages_;
  std::unique_ptr<ProgramPages> programPages_;
  std::unique_ptr<ReceiveDispatcher> receive_;
  std::unique_ptr<MidiPorts> ports_;
  std::unique_ptr<FileDialog> fileDialog_;
  std::unique_ptr<ExportServices> exports_;
  std::unique_ptr<PartSendHooks> sendHooks_;
  std::unique_ptr<Transfers> transfers_;  // made last: it plugs into receive_
  std::unique_ptr<DrumKits> drums_;
  std::unique_ptr<ItemLibraries> libraries_;
  std::unique_ptr<PatternModel> patterns_;
  std::unique_ptr<ParameterLists> lists_;  // plugs into transfers_
  std::unique_ptr<MossLibrary> mossLibrary_;
  std::unique_ptr<MossPhantomBanks> mossPhantom_;
  std::unique_ptr<EffectLibrary> effectLibrary_;
  bool modelChosen_ = false;
  // Puts the initial song set-up of the model chosen into the sequencer's
  // editor (filled where the engines are built).
  std::function<void()> startSongSetup_;
  std::unique_ptr<PopupActions> popupActions_;
  std::unique_ptr<LibraryLinks> noCategoryLibraries_;
  LibraryLinks* categoryLibraries_ = nullptr;
  std::unique_ptr<CategoryLibrary> programLibrary_;
  std::unique_ptr<CategoryLibrary> combiLibrary_;
  std::unique_ptr<LibraryLinks> programLibraryLinks_;
  std::unique_ptr<PhantomBanks> programPhantoms_;
  std::unique_ptr<PhantomBanks> combiPhantoms_;
  std::array<std::unique_ptr<BankManagerImageFile>, 2> bankManagerFiles_;
  std::unique_ptr<PcgFileDocument> pcgDocument_;
  // The program and combination edit buffers.
  std::array<std::unique_ptr<EditBufferDocument>, 2> editBufferDocuments_;
  std::unique_ptr<DrumMapDocument> drumMap_;
};

}  // namespace pel

// Makes the pictures of the guide (docs/pictures/*.png), run by
// scripts/pictures.sh: the program's own windows, put together as the
// program puts them together, on line to the instrument stand-in of the
// tests. The stand-in holds the instrument's own files of
// ../shared/testdata/instrument, and the windows are reached as a user
// reaches them (a mode chosen, a slot clicked, a button pressed, a file
// chosen).
//
// Each picture is the windows it shows, grabbed as they are drawn, laid out
// where they stand on the screen, each under a plain title bar with its
// caption. Nothing in it depends on the time, the working folder or where
// the checkout lies (a file a caption names is opened from a fixed folder),
// so a second run, on any checkout, makes the same files.
//
// Usage: pelmoranth_pictures OUTPUT_FOLDER
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_services.h"
#include "app/prompts.h"
#include "app/ui/qt_timer.h"
#include "app/ui/vpiano.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/mixer_flow_install.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/ui/tri_mfx.h"
#include "files/all_data_file.h"
#include "files/editor_part_sends.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "param_lists/ui/list_par.h"
#include "program/ui/cmb_prgsel.h"
#include "program/ui/patch_view.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/prop_prg.h"
#include "program/ui/section_windows.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/message_windows.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_midi_system.h"
#include "support/test_paths.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// The stand-in behind MIDI ports whose answers arrive later, one event at a
// time, as the MIDI input hands them over in the program.
class QueuedStandInSystem : public test::StandInMidiSystem {
 public:
  explicit QueuedStandInSystem(test::InstrumentStandIn& standIn) : standIn_(standIn) {}
  void Send(const Bytes& message) override {
    if (!IsOutputOpen()) throw MidiPortError(10, "no output open");
    for (const Bytes& reply : standIn_.Feed(message)) pending_.push_back(reply);
  }
  // Hands over the answers waiting, and those they cause.
  void Pump() {
    while (!pending_.empty()) {
      const Bytes m = pending_.front();
      pending_.pop_front();
      Arrive(kInstrumentInput, m);
    }
  }

 private:
  test::InstrumentStandIn& standIn_;
  std::deque<Bytes> pending_;
};

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PictureRun {
 public:
  explicit PictureRun(fs::path out)
      : out_(std::move(out)), app_(dir_.path(), QtTimerFactory(), &prompts_), commands_(app_), system_(standIn_) {}

  ~PictureRun();
  PictureRun(const PictureRun&) = delete;
  PictureRun& operator=(const PictureRun&) = delete;
  int Run();

 private:
  bool FillStandIn();
  void BuildProgram();
  void Settle(int ms = 200);
  // Lets the program work until `done` holds (at most `ms`).
  bool Until(const std::function<bool()>& done, int ms = 20000);
  // Runs `whileOpen` once `open` has shown a window that runs its own
  // event loop (a modal one), or right after it when it does not.
  void WhileOpen(const std::function<void()>& open, const std::function<void()>& whileOpen);
  bool Shot(const std::string& name, const std::vector<QWidget*>& windows);
  QWidget* Window(WindowId id) { return dynamic_cast<QWidget*>(app_.Windows().Loaded(id)); }
  M_REC* OpenReceive(int kind);
  void ClickSlot(BankWindow* window, int column, int row);

  fs::path out_;
  test::TempDir dir_;
  RecordingPrompts prompts_;
  ScriptedFileChooser chooser_;
  Application app_;
  MainCommands commands_;
  test::InstrumentStandIn standIn_{kModelTriton};
  QueuedStandInSystem system_;
  std::unique_ptr<Qmain> main_;
  ProgramWindowLinks links_;
  int failures_ = 0;
};

PictureRun::~PictureRun() {
  if (main_) {
    app_.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.Windows().Unregister(WindowId::Qmain, main_.get());
  }
  app_.Ports().Attach(nullptr);
}

// The stand-in holds the factory sounds of the Triton (Factory_Triton.PCG),
// and program bank A as the instrument sent it in its own dump.
bool PictureRun::FillStandIn() {
  const fs::path factory = test::InstrumentFile("Factory_Triton.PCG");
  const fs::path bank = test::InstrumentFile("bank1-korgtriton-midiox2.syx");
  if (factory.empty() || bank.empty()) {
    std::fprintf(stderr, "The instrument files are not in %s\n", test::InstrumentDataDir().string().c_str());
    return false;
  }
  RecordingPrompts said;
  if (!ReadImageFile(standIn_.Profile, standIn_.Image, ReadFile(factory), said)) {
    for (const std::string& m : said.Messages) std::fprintf(stderr, "%s\n", m.c_str());
    return false;
  }
  standIn_.Feed(ReadFile(bank));
  standIn_.CurrentProgram = standIn_.Image.Program(0, 0);
  standIn_.CurrentCombi = standIn_.Image.Combi(0, 0);
  return standIn_.Refused.empty();
}

// The windows as the program installs them (shell/ui/main.cpp), the
// Triton chosen at the first start, on line through the stand-in's ports.
void PictureRun::BuildProgram() {
  RunEntryProcedure(app_, [] { return ModelChoiceOfButton(0); });  // Triton
  // The ports the Midi Setup window's boxes name: "Triton In" and "Triton
  // Out" (the output list starts with the default output). The MIDI system
  // is there before the windows, as in the program; the ports open after.
  Settings& s = app_.Config();
  s.MidiInIndex = 0;
  s.MidiOutIndex = 1;
  s.ExtKeyboardInIndex = 1;  // "Keyboard In", not passed on
  s.SetExtKeyboardActive(false);
  app_.Ports().Attach(&system_);
  LoadWorkingData(app_);
  app_.FileDialogs().SetChooser(&chooser_);
  main_ = std::make_unique<Qmain>(app_, commands_);
  main_->EndProgram = [] {};
  app_.Windows().Register(WindowId::Qmain, main_.get());
  auto* piano = new VPiano(app_, main_.get());
  main_->SetPianoPanel(piano, [piano] { piano->Sync(); });
  links_ = InstallProgramWindows(app_, commands_, main_.get());
  app_.Ports().OpenMidiPorts();
  main_->ShowWindow();
  Settle();
}

void PictureRun::Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    system_.Pump();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  system_.Pump();
}

bool PictureRun::Until(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    system_.Pump();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void PictureRun::WhileOpen(const std::function<void()>& open, const std::function<void()>& whileOpen) {
  bool ran = false;
  QTimer::singleShot(300, [&] {
    Settle();
    whileOpen();
    ran = true;
  });
  open();
  Until([&] { return ran; });
}

// The Receive window of `kind`, as the menus open it.
M_REC* PictureRun::OpenReceive(int kind) {
  ShowReceiveWindow(app_, kind);
  auto* rec = dynamic_cast<M_REC*>(Window(WindowId::M_REC));
  return rec && rec->isVisible() ? rec : nullptr;
}

// Under a window manager a window moved to (x, y) has its frame there and
// its client area under the title bar; the picture draws them so. The
// windows after the first were placed by the first one's client area,
// which a title bar would have moved down as much.
bool PictureRun::Shot(const std::string& name, const std::vector<QWidget*>& windows) {
  Settle();
  constexpr int kBar = 22, kMargin = 10;
  QRect all;
  std::vector<std::pair<QRect, QPixmap>> parts;
  for (QWidget* w : windows) {
    const int placedBelow = parts.empty() ? 0 : kBar;
    if (!w || !w->isVisible()) {
      std::fprintf(stderr, "%s: a window is not shown\n", name.c_str());
      ++failures_;
      return false;
    }
    const QRect r(w->geometry().topLeft() + QPoint(0, kBar + placedBelow), w->size());
    parts.emplace_back(r, w->grab());
    all |= r.adjusted(0, -kBar, 0, 0);
  }
  QImage image(all.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
  image.fill(QColor(96, 110, 124));
  QPainter p(&image);
  p.translate(kMargin - all.left(), kMargin - all.top());
  QFont bold = QApplication::font();
  bold.setBold(true);
  p.setFont(bold);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& [r, pixmap] = parts[i];
    const QRect bar(r.left(), r.top() - kBar, r.width(), kBar);
    p.fillRect(bar, QColor(48, 56, 68));
    p.setPen(Qt::white);
    p.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windows[i]->windowTitle().trimmed());
    p.drawPixmap(r.topLeft(), pixmap);
    p.setPen(QColor(48, 56, 68));
    p.drawRect(r.adjusted(0, -kBar, -1, -1));
  }
  p.end();
  // Windows hold few colours: a palette of 256 keeps the files small.
  const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  const fs::path file = out_ / (name + ".png");
  if (!small.save(QString::fromStdString(file.string()), "PNG", 0)) {
    std::fprintf(stderr, "%s could not be written\n", file.string().c_str());
    ++failures_;
    return false;
  }
  std::printf("%s %dx%d\n", file.string().c_str(), image.width(), image.height());
  return true;
}

// A click on a slot of a bank window, as the user selects it. (The
// stand-in answers a request for the current item with the one it is
// given: the instrument's after the program change the click sends.)
void PictureRun::ClickSlot(BankWindow* window, int column, int row) {
  BankGrid* grid = window->PrGrid(column);
  const QRect cell = grid->visualRect(grid->model()->index(row, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  Settle();
}

int PictureRun::Run() {
  if (!FillStandIn()) {
    std::fprintf(stderr, "The stand-in could not take the instrument's files\n");
    return 1;
  }
  BuildProgram();
  // The first start shows the Midi Setup window beside the main window;
  // shown, it polls the instrument, whose answer names it in the caption.
  auto* midi = dynamic_cast<MIDI_IO*>(Window(WindowId::MIDI_IO));
  if (!midi) return 1;
  app_.Windows().Show(WindowId::MIDI_IO);
  Until([midi] { return midi->windowTitle().startsWith("KORG"); }, 5000);
  Shot("midi-setup", {midi});
  midi->hide();

  // Mode - PROGRAM: the Program window; then Midi - Receive All Data: the
  // Receive window, then Start. (The main window shows the mode the last
  // run left, Combination at the first start, with no bank window until a
  // mode is chosen.)
  app_.Modes().SelectMode(0);
  Settle();
  auto* programs = dynamic_cast<BANKS_Prg*>(Window(WindowId::BANKS_Prg));
  if (!programs) return 1;
  M_REC* rec = OpenReceive(kTransferAllData);
  if (!rec) return 1;
  Shot("receive", {main_.get(), programs, rec});
  rec->StartButton->click();
  if (!Until([rec] { return !rec->isVisible(); }, 120000)) {
    std::fprintf(stderr, "The data were not received\n");
    return 1;
  }

  // Program mode, A000 clicked: the main window with the Program window.
  app_.Modes().SelectMode(0);
  for (int n : {1, 0}) {
    standIn_.CurrentProgram = standIn_.Image.Program(0, n);
    ClickSlot(programs, 0, n);
  }
  Shot("main-window", {main_.get(), programs});

  // Edit: the program editor of A000.
  programs->SEdit()->click();
  Settle(500);
  Shot("program-edit", {programs});

  // IFX 1 clicked on the editor's page: the effect's window.
  QTest::mouseClick(programs->Pane()->Page()->ParV(32), Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  Shot("effect", {programs, Window(WindowId::EffectWindow0)});
  if (QWidget* w = Window(WindowId::EffectWindow0)) w->hide();

  // WRITE on the tool bar: the Write window over the editor.
  WhileOpen([this] { main_->ToolbarButton("Write")->trigger(); },
            [this, programs] {
              QWidget* write = Window(WindowId::WRITE_Edit);
              Shot("write", {programs, write});
              if (write) write->close();
            });
  programs->SEdit()->click();
  Settle();

  // LIB: the Program Librarian beside the bank window.
  programs->SSCommandmx->click();
  Settle();
  Shot("program-library", {programs, Window(WindowId::Lib_PRG)});
  if (QWidget* w = Window(WindowId::Lib_PRG)) w->hide();

  // PHANTOM: the phantom banks, the first one loaded from bank B (File -
  // Load From - Bank B).
  programs->SSCommandPh->click();
  Settle();
  if (auto* phantom = dynamic_cast<PhantomBankWindow*>(Window(WindowId::Phan_PRG))) {
    phantom->LoadFrom(1);
    Settle();
    Shot("phantom-banks", {programs, phantom});
    phantom->hide();
  } else {
    ++failures_;
  }

  // Options - PROGRAM GENETICS: the Genetics window.
  programs->mnuOptions->actions().first()->trigger();
  Settle();
  Shot("genetics", {Window(WindowId::GENE)});
  if (QWidget* w = Window(WindowId::GENE)) w->hide();

  // A020 (House Kit, a drum program) edited: its drum kit in the Drum Kits
  // window, as the editor's drum kit button opens it.
  standIn_.CurrentProgram = standIn_.Image.Program(0, 20);
  ClickSlot(programs, 0, 20);
  programs->SEdit()->click();
  Settle(500);
  app_.Drums().OpenFromProgramEditor();
  Settle();
  Shot("drum-kits", {Window(WindowId::BANKS_Drm)});
  if (QWidget* w = Window(WindowId::BANKS_Drm)) w->hide();
  programs->SEdit()->click();
  Settle();

  // Midi - Global Settings (Ctrl+G).
  commands_.GlobalSettings();
  Settle();
  Shot("global-settings", {Window(WindowId::A_Cnt_Glb)});
  if (QWidget* w = Window(WindowId::A_Cnt_Glb)) w->hide();

  // Combination mode, A000 clicked, then EDIT: the combination's page.
  app_.Modes().SelectMode(1);
  auto* combis = dynamic_cast<BANKS_Cmb*>(Window(WindowId::BANKS_Cmb));
  if (!combis) return 1;
  for (int n : {1, 0}) {
    standIn_.CurrentCombi = standIn_.Image.Combi(0, n);
    ClickSlot(combis, 0, n);
  }
  Shot("combination-banks", {combis});
  combis->SEdit()->click();
  Settle(500);
  Shot("combination-edit", {combis});
  combis->SEdit()->click();
  Settle();

  // Mode - SEQUENCER: the song set-up.
  app_.Modes().SelectMode(2);
  Settle(500);
  Shot("sequencer", {Window(WindowId::BANKS_Seq)});
  app_.Modes().SelectMode(0);
  Settle();
  for (WindowId id : {WindowId::BANKS_Prg, WindowId::BANKS_Cmb, WindowId::BANKS_Seq})
    if (QWidget* w = Window(id)) w->hide();

  // File - PCG Manager, then its P C G - Load PCG File: the factory PCG
  // file. The captions show the file's path: it is opened from a folder of
  // the same name on every machine, not from where the checkout lies.
  std::error_code ec;
  const fs::path shownFolder = "/tmp/pelmoranth-pictures";
  const fs::path factory = shownFolder / "Factory_Triton.PCG";
  fs::create_directories(shownFolder, ec);
  if (!ec) fs::copy_file(test::InstrumentFile("Factory_Triton.PCG"), factory, fs::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "%s could not be made: %s\n", factory.string().c_str(), ec.message().c_str());
  commands_.PcgManager();
  auto* pcg = dynamic_cast<Cnt_PCG*>(Window(WindowId::Cnt_PCG));
  if (pcg && !ec) {
    chooser_.Answers = {factory.string()};
    pcg->Manager().OpenPCG();
    Shot("pcg-manager", {pcg});
    pcg->hide();
  } else {
    ++failures_;
  }

  // File - Triton Banks Manager, then its Load from File: the same file; its
  // contents window, which opens over it, closed.
  WhileOpen([this] { commands_.BanksManager(); },
            [this, &factory] {
              auto* bank = dynamic_cast<Tri_Load*>(Window(WindowId::Tri_Load));
              if (!bank) {
                ++failures_;
                return;
              }
              chooser_.Answers = {factory.string()};
              WhileOpen([bank] { bank->Manager().LoadFromFile(); },
                        [bank] {
                          if (bank->Contents && bank->Contents->isVisible()) bank->Contents->accept();
                        });
              Shot("bank-manager", {bank});
              bank->hide();
            });
  fs::remove_all(shownFolder, ec);

  if (failures_ == 0) return 0;
  // What the program said on the way tells why a window was not shown.
  for (const std::string& m : prompts_.Messages) std::fprintf(stderr, "said: %s\n", m.c_str());
  for (const std::string& q : prompts_.Questions) std::fprintf(stderr, "asked: %s\n", q.c_str());
  return 1;
}

}  // namespace
}  // namespace pel

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(pel::kApplicationTitle);
  // A text cursor drawn the same at every grab.
  QApplication::setCursorFlashTime(0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  int rc = 0;
  {
    pel::PictureRun pictures(argv[1]);
    rc = pictures.Run();
  }
  return rc;
}

#include "midi/receive_dispatcher.h"
#include "receive_fakes.h"

#include "app/codec.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel::test {
namespace {

std::string Hex(const Bytes& b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : b) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace

std::vector<std::string> CallLog::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : Calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// ---- sender ----

void RecordingSender::RequestDump(int kind, int a, int b) {
  log_.Add("RequestDump " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
}
void RecordingSender::SendCurrentProgramDump(const Bytes& program, const std::string&) {
  Records.push_back(program);
  log_.Add("SendCurrentProgramDump " + std::to_string(program.size()));
}
void RecordingSender::SendCurrentCombiDump(const Bytes& combi, const std::string&) {
  Records.push_back(combi);
  log_.Add("SendCurrentCombiDump " + std::to_string(combi.size()));
}

// ---- pages ----

void RecordingPages::Note(const std::string& call) {
  ApplyingWhile.push_back(flags_.ApplyingReceivedData);
  log_.Add(call);
}
void RecordingPages::UpdateProgram(const Bytes& body) {
  Bodies.push_back(body);
  Note("UpdateProgram " + Hex(body));
}
void RecordingPages::UpdateCombi(const Bytes& body) {
  Bodies.push_back(body);
  Note("UpdateCombi " + Hex(body));
}
void RecordingPages::UpdateSeq(const Bytes& body) {
  Bodies.push_back(body);
  Note("UpdateSeq " + Hex(body));
}
void RecordingPages::ApplyDrumKitParameterChange(const Bytes& body) {
  Bodies.push_back(body);
  Note("ApplyDrumKitParameterChange " + Hex(body));
}
void RecordingPages::ApplyPatternParameterChange(const Bytes& body) {
  Bodies.push_back(body);
  Note("ApplyPatternParameterChange " + Hex(body));
}
void RecordingPages::LoadProgramIntoEditor(const EditLoadKey&, const Bytes& program) {
  LoadedProgram = program;
  Note("LoadProgramIntoEditor " + std::to_string(program.size()));
}
void RecordingPages::LoadCombiIntoEditor(const EditLoadKey&, const Bytes& combi) {
  LoadedCombi = combi;
  Note("LoadCombiIntoEditor " + std::to_string(combi.size()));
}
Bytes RecordingPages::BuildCurrentProgram() {
  Note("BuildCurrentProgram");
  return BuiltProgram;
}
Bytes RecordingPages::BuildCurrentCombi() {
  Note("BuildCurrentCombi");
  return BuiltCombi;
}
void RecordingPages::ReceiveAllDrumKitsDump(const Bytes& message, bool) {
  Note("ReceiveAllDrumKitsDump " + std::to_string(message.size()));
}
void RecordingPages::ReceiveDrumKitDump(int kit, const Bytes&, bool) {
  Note("ReceiveDrumKitDump " + std::to_string(kit));
}
void RecordingPages::ReceiveAllPatternsDump(const Bytes& message, bool) {
  Note("ReceiveAllPatternsDump " + std::to_string(message.size()));
}
void RecordingPages::ReceivePatternDump(int pattern, const Bytes&, bool) {
  Note("ReceivePatternDump " + std::to_string(pattern));
}

// ---- windows ----

void RecordingWindows::ShowCurrentProgramName(const std::string& name) { log_.Add("ShowCurrentProgramName " + name); }
void RecordingWindows::ShowCurrentCombiName(const std::string& name) { log_.Add("ShowCurrentCombiName " + name); }
void RecordingWindows::RefreshProgramBankGrid(int bank) { log_.Add("RefreshProgramBankGrid " + std::to_string(bank)); }
void RecordingWindows::RefreshCombiBankGrid(int bank) { log_.Add("RefreshCombiBankGrid " + std::to_string(bank)); }
void RecordingWindows::RefreshProgramGridRow(int bank, int number) {
  log_.Add("RefreshProgramGridRow " + std::to_string(bank) + " " + std::to_string(number));
}
void RecordingWindows::RefreshCombiGridRow(int bank, int number) {
  log_.Add("RefreshCombiGridRow " + std::to_string(bank) + " " + std::to_string(number));
}
void RecordingWindows::RefreshProgramProperty() { log_.Add("RefreshProgramProperty"); }
void RecordingWindows::RefreshCombiProperty() { log_.Add("RefreshCombiProperty"); }
void RecordingWindows::DisplayGlobals(const Bytes& global) { log_.Add("DisplayGlobals " + std::to_string(global.size())); }
void RecordingWindows::FinishTransmittingWindow() { log_.Add("FinishTransmittingWindow"); }
void RecordingWindows::ShowSongChooser() { log_.Add("ShowSongChooser"); }
void RecordingWindows::SetMidiSetupCaption(const std::string& text) {
  MidiSetupCaption = text;
  log_.Add("SetMidiSetupCaption " + text);
}
void RecordingWindows::SetGlobalChannelLabel(int channelFrom1) {
  GlobalChannelLabel = channelFrom1;
  log_.Add("SetGlobalChannelLabel " + std::to_string(channelFrom1));
}

// ---- services ----

void RecordingServices::SetMode(int mode) { log_.Add("SetMode " + std::to_string(mode)); }
void RecordingServices::SendPendingWriteRequest() {
  log_.Add("SendPendingWriteRequest");
  if (WriteRequestSent) WriteRequestSent();
}
void RecordingServices::FinishPendingWrite() { log_.Add("FinishPendingWrite"); }
std::string RecordingServices::PutIntoMossCopyBuffer(const Bytes& program) {
  log_.Add("PutIntoMossCopyBuffer " + std::to_string(program.size()));
  return {};
}
void RecordingServices::SaveGlobalToStore() { log_.Add("SaveGlobalToStore"); }

// ---- timers and fixture ----

TimerFactory ManualTimers::Factory() {
  return [this] {
    auto t = std::make_unique<ManualTimer>();
    timers_.push_back(t.get());
    return std::unique_ptr<Timer>(std::move(t));
  };
}

ReceiveLinks ReceiveFixture::Links() { return {&Sender, &Pages, &Windows, &Services}; }

ReceiveFixture::ReceiveFixture(int model, bool extreme) : App("") {
  App.ChooseModel(model, extreme);
  App.Midi().SetOutput(&Output);
  Services.WriteRequestSent = [this] { App.Talk().Send(sysex::WriteRequest(App.Profile(), 0, 0)); };
  App.Receive().Plug(Links());
}

// ---- messages ----

Bytes KorgMessage(const ModelProfile& p, std::initializer_list<int> bytes, const Bytes& tail) {
  Bytes m = p.SysExHeader + rec::Of(bytes) + tail;
  m += static_cast<char>(0xF7);
  return m;
}

Bytes ItemDump(const ModelProfile& p, int function, const Bytes& data, int second) {
  return KorgMessage(p, {function, second}, EncodeSysexData(data));
}

Bytes BankDump(const ModelProfile& p, int function, int bank, const Bytes& data) {
  return KorgMessage(p, {function, 0, 0x10 + bank, 0}, EncodeBankData(data));
}

Bytes SlotDump(const ModelProfile& p, int function, int bank, int number, const Bytes& data) {
  return KorgMessage(p, {function, 0, 0x20 + bank, number}, EncodeSysexData(data));
}

Bytes Filled(int n, int fill) { return Bytes(static_cast<std::size_t>(n), static_cast<char>(fill)); }

}  // namespace pel::test

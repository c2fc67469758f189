#include "param_lists/parameter_lists.h"
#include <algorithm>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/conversation.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/combi_view.h"
#include "effect_tables/mfx_decoders.h"
#include "midi/midi_sender.h"
#include "midi/transfers.h"
#include "program/program_state.h"

namespace pel {

namespace {

// The edit buffer sections a list is filled from.
struct Sections {
  const std::array<Bytes, 7>* Effects = nullptr;
  const Bytes* Routing = nullptr;
  const Bytes* Eq = nullptr;
  const Bytes* ArpSettings = nullptr;
  const Bytes* ArpA = nullptr;
  const Bytes* ArpB = nullptr;
  const Bytes* Common = nullptr;
  const std::vector<Bytes>* Channels = nullptr;
};

Sections SectionsOf(const AppState& s, ParameterListKind kind) {
  Sections x;
  if (kind == ParameterListKind::Program) {
    const ProgramSections& b = *s.Program.ProgramEditBuffer;
    x.Effects = &b.Effect;
    x.Routing = &b.MfxRouting;
    x.Eq = &b.Eq;
    x.ArpSettings = &b.ArpSettings;
    x.ArpA = &b.Arp;
    x.Common = &b.Common;
    return x;
  }
  const CombiSections& b =
      kind == ParameterListKind::Combi ? *s.Combi.CombiEditBuffer : static_cast<const CombiSections&>(*s.Combi.SongSetupEditBuffer);
  x.Effects = &b.Effects;
  x.Routing = &b.MasterFxRouting;
  x.Eq = &b.MasterEq;
  x.ArpSettings = &b.ArpCommon;
  x.ArpA = &b.ArpA;
  x.ArpB = &b.ArpB;
  x.Common = &b.Common;
  x.Channels = &b.Channels;
  return x;
}

}  // namespace

ParameterLists::ParameterLists(Application& app) : app_(app) {
  // A transmission that runs ends at a change of the ports, said.
  app_.Midi().Hooks.PortsChanging = [this](const std::string& cause) { PortsChanging(cause); };
}

ParameterLists::~ParameterLists() { app_.Midi().Hooks.PortsChanging = nullptr; }

ParameterList& ParameterLists::List(ParameterListKind kind) { return app_.State().Lists.Of(kind); }

std::optional<ParameterListKind> ParameterLists::CurrentKind() const {
  return ParameterListKindOfMode(app_.State().Profile.Modes, app_.State().Edit.CurrentMode);
}

void ParameterLists::Build(ParameterListKind kind) {
  AppState& s = app_.State();
  if (kind == ParameterListKind::Program) BuildProgramParameterList(s.Lists, s.Profile);
  if (kind == ParameterListKind::Combi) BuildCombiParameterList(s.Lists, s.Profile);
}

ParameterListFiller ParameterLists::Filler(ParameterListKind kind) {
  ParameterListFiller f(app_.State(), kind);
  if (kind == ParameterListKind::Song)
    f.SetVelLines = [this](int which, int track, int value) {
      if (CombiView* vel = app_.Song().Views().VelZone) vel->SetVelLines(which, track, value);
    };
  return f;
}

void ParameterLists::Fill(ParameterListKind kind) { Filler(kind).FillAll(); }

bool ParameterLists::Sendable(ParameterListKind kind, int r) const {
  const ParameterListRow* row = app_.State().Lists.Of(kind).Row(r);
  if (!IsEntryRow(row)) return false;
  if (ParameterListNumber(row->Cell(3)) < 0) return false;
  if (row->Cell(0) == "MOSS BUS SELECT" && app_.State().Config.MossBoardPresent == 0) return false;
  if (kind != ParameterListKind::Program && r == 201) return false;
  return true;
}

const ParameterLists::RowName* ParameterLists::RowNameOf(ParameterListKind kind, int group, int parameter) {
  const ModelProfile& p = app_.State().Profile;
  std::optional<ChangeNames>& names = changeNames_[static_cast<std::size_t>(kind)];
  if (!names || names->model != p.ModelName || names->le != p.IsLE()) {
    ParameterListState& L = app_.State().Lists;
    if (kind == ParameterListKind::Program && !L.ProgramParameterListBuilt) Build(kind);
    if (kind == ParameterListKind::Combi && !L.CombiParameterListBuilt) Build(kind);
    names = ChangeNames{p.ModelName, p.IsLE(), {}};
    const ParameterList& list = List(kind);
    // The groups' captions by the rows they hold (a header names its first
    // and last row; a last row before the first: up to the next header).
    struct Group {
      int first, last;
      std::string caption;
    };
    std::vector<Group> groups;
    for (int r = 0; r <= ParameterList::kLastRow; ++r) {
      const ParameterListRow* row = list.Row(r);
      if (!row || IsEntryRow(row) || row->cells.size() < 3) continue;
      groups.push_back({ParameterListNumber(row->Cell(1)), ParameterListNumber(row->Cell(2)), std::string(row->Cell(0))});
    }
    const auto captionOf = [&groups](int r) {
      const Group* best = nullptr;
      for (const Group& g : groups)
        if (g.first <= r && (g.last >= r || g.last < g.first) && (!best || g.first > best->first)) best = &g;
      return best ? best->caption : std::string();
    };
    for (int r = 0; r <= ParameterList::kLastRow; ++r) {
      const ParameterListRow* row = list.Row(r);
      if (!IsEntryRow(row)) continue;
      const int g = ParameterListNumber(row->Cell(3)), n = ParameterListNumber(row->Cell(4));
      if (g < 0 || row->Cell(0).empty()) continue;
      const std::string caption = captionOf(r);
      names->byAddress.emplace(g * 65536 + n,
                               RowName{std::string(row->Cell(0)), caption, caption.rfind("TRACK ", 0) == 0});
    }
  }
  const auto it = names->byAddress.find(group * 65536 + parameter);
  return it == names->byAddress.end() ? nullptr : &it->second;
}

std::string ParameterLists::GroupCaption(int header) {
  const std::optional<ParameterListKind> kind = CurrentKind();
  if (!kind) return {};
  const ParameterListState& L = app_.State().Lists;
  if (*kind == ParameterListKind::Program && !L.ProgramParameterListBuilt) Build(*kind);
  if (*kind == ParameterListKind::Combi && !L.CombiParameterListBuilt) Build(*kind);
  const ParameterListRow* row = List(*kind).Row(header);
  return row && !IsEntryRow(row) ? std::string(row->Cell(0)) : std::string();
}

std::string ParameterLists::ChangeName(int mode, int group, int parameter) {
  const std::optional<ParameterListKind> kind = ParameterListKindOfMode(app_.State().Profile.Modes, mode);
  if (!kind) return {};
  const RowName* row = RowNameOf(*kind, group, parameter);
  // The program list's TRACK rows address, in program edit, the groups of
  // the oscillator pages: a change those pages sent is not theirs.
  if (!row || (*kind == ParameterListKind::Program && row->track)) return {};
  return "the change of " + row->name + (row->caption.empty() ? std::string() : " (" + row->caption + ")");
}

bool ParameterLists::Send(ParameterListKind kind, int group, int parameter, int value) {
  AppState& s = app_.State();
  const int listGroup = group;
  // A MOSS program's effects are addressed by their own groups.
  if (kind == ParameterListKind::Program && s.Edit.CurrentProgramIsMoss) {
    if (group == 30) group = 77;
    if (group == 36) group = 78;
  }
  // A refusal names the list's own row.
  const RowName* row = RowNameOf(kind, listGroup, parameter);
  const auto named = app_.Midi().From(row ? row->name : std::string_view(), row ? row->caption : std::string_view());
  return app_.Midi().SendModeParameter(running_ ? runMode_ : s.Edit.CurrentMode, group, parameter, value, true);
}

void ParameterLists::Start(ParameterListKind kind) {
  AppState& s = app_.State();
  ListTransmit& w = app_.Transfer().ListTransmitWindow();
  ParameterListState& L = s.Lists;
  Fill(kind);
  const ParameterListRow* header = List(kind).Row(w.ListTransmitGroup);
  int first = 1, last = 0;
  std::string caption;
  if (header) {
    caption = std::string(header->Cell(0));
    first = ParameterListNumber(header->Cell(1));
    last = ParameterListNumber(header->Cell(2));
  }
  w.Caption = "Transmitting " + caption;
  runGroup_ = caption;
  L.ListTransmitFirst = first;
  L.ListTransmitLast = last;
  L.ListTransmitNext = first;
  w.ProgressMax = std::max(0, last - first + 1);
  w.Progress = 0;
  if (w.Changed) w.Changed();
  if (!running_) {
    runKind_ = kind;
    runMode_ = s.Edit.CurrentMode;
    lastRow_.clear();
    runAll_ = w.TransmitAllMode != 0;
    handed_.clear();
    sentWords_ = StoppedWords();
  }
  running_ = true;
  Step(kind);
  if (running_ && !s.Transfers.ListTransmitSync) w.StartTimer();
}

void ParameterLists::EndRun() {
  running_ = false;
  // (A transmission that sent its last row leaves the rows still held to go.)
  handed_.clear();
  app_.Waits().Drop(WaitFor::ListSend);
  ListTransmit& w = app_.Transfer().ListTransmitWindow();
  app_.State().Transfers.ListTransmitSync = false;
  w.StopTimer();
  w.TransmitAllMode = 0;
  if (!keepWindow_ && w.CloseRequested) w.CloseRequested();
}

void ParameterLists::SendNextParameter() {
  if (running_) Step(runKind_);
}

void ParameterLists::PortsChanging(const std::string& cause) {
  // Nothing more of it goes through the new ports: it ends here, its words
  // naming the change and the last row that went (those still held go
  // with it).
  if (running_) Stop(cause, true);
}

int ParameterLists::RowsLeft(ParameterListKind kind) const {
  ParameterListState& L = app_.State().Lists;
  const ParameterList& list = L.Of(kind);
  // The rows the transmission itself sends: not those it passes over, and
  // a bank with its program as the one change they travel in.
  int left = 0;
  for (int r = L.ListTransmitNext; r <= L.ListTransmitLast; ++r) {
    if (!Sendable(kind, r)) continue;
    const ParameterListRow* row = list.Row(r);
    const ParameterListRow* before = r > L.ListTransmitNext ? list.Row(r - 1) : nullptr;
    if (row && row->Cell(0) == "Program" && before && before->Cell(0) == "Bank") continue;
    ++left;
  }
  return left;
}

std::function<std::string(const std::string&)> ParameterLists::StoppedWords() const {
  const int left = RowsLeft(runKind_);
  // (The group that runs: a window shown again for the next transmission
  // has its caption already.)
  const std::string& group = runGroup_;
  const bool allGroups = runAll_;
  return [left, group, allGroups, row = lastRow_](const std::string& why) {
    std::string text = "The parameter list transmission stopped" +
                       (row.empty() ? std::string() : " after " + row + " of " + group) + ": " + why + ".";
    if (left > 0 || allGroups) {
      text += "\nNot sent:";
      if (left > 0)
        text += " the " + std::to_string(left) +
                (row.empty() ? (left > 1 ? " rows of " : " row of ") + group
                             : std::string(left > 1 ? " rows after it" : " row after it"));
      if (left > 0 && allGroups) text += " and";
      if (allGroups) text += " the groups after " + group;
      text += ".";
    }
    return text;
  };
}

void ParameterLists::Stop(const std::string& why, bool closeWindow) {
  if (!running_) return;
  const bool keep = std::exchange(keepWindow_, !closeWindow);
  InstrumentWaits& waits = app_.Waits();
  if (waits.Waiting(WaitFor::ListSend)) {
    // Its words and its end are the wait's.
    waits.End(WaitFor::ListSend, why + " before " + waits.Instrument() + " answered");
  } else {
    // The rows still held behind an earlier answer are not sent: the words
    // name the last row that went.
    RowsGone();
    const std::string words = (handed_.empty() ? StoppedWords() : sentWords_)(why);
    for (const HandedRow& row : handed_) app_.Talk().Cancel(row.ticket);
    handed_.clear();
    EndRun();
    app_.Ui().ShowMessage(words);
  }
  keepWindow_ = keep;
}

void ParameterLists::Step(ParameterListKind kind) {
  ListTransmit& w = app_.Transfer().ListTransmitWindow();
  ParameterListState& L = app_.State().Lists;
  // Synchronised, each change sent waits for its ACK; one the sender refused
  // (said there) sends nothing, so nothing answers it and the next row goes
  // out at once. Off-line nothing would answer at all.
  const bool sync = app_.State().Transfers.ListTransmitSync && !app_.RunFlags().OfflineMode;
  while (true) {
    // Empty slots and rows that are never sent take no step of their own.
    while (L.ListTransmitNext <= L.ListTransmitLast && !Sendable(kind, L.ListTransmitNext)) {
      ++L.ListTransmitNext;
      ++w.Progress;
    }
    if (L.ListTransmitNext > L.ListTransmitLast) {
      if (w.TransmitAllMode == 0) return EndRun();
      if (w.ListTransmitGroup == 19) {
        w.ListTransmitGroup = 50;
        return Start(kind);
      }
      if (w.ListTransmitGroup < LastTrackHeader(kind)) {
        ++w.ListTransmitGroup;
        return Start(kind);
      }
      return EndRun();
    }
    const ParameterList& list = List(kind);
    const int r = L.ListTransmitNext;
    const ParameterListRow* row = list.Row(r);
    const int group = ParameterListNumber(row->Cell(3));
    const int parameter = ParameterListNumber(row->Cell(4));
    int value = ParameterListNumber(row->Cell(5));
    if (row->Cell(0) == "Bank") {
      // Bank and program travel as one change.
      ++L.ListTransmitNext;
      value = value * 128 + RowValue(list, r + 1);
    } else if (row->Cell(0) == "Program") {
      value = RowValue(list, r - 1) * 128 + value;
    }
    const std::string rowName(row->Cell(0));
    ++w.Progress;
    ++L.ListTransmitNext;
    if (w.Changed) w.Changed();
    if (!sync) {
      lastRow_ = rowName;
      Conversation& talk = app_.Talk();
      // The change's own entry, when the sender made one.
      const std::uint64_t ticket = talk.Noted([&] { (void)Send(kind, group, parameter, value); });
      RowsGone();
      if (ticket != 0 && talk.Waiting(ticket) && !talk.Sent(ticket)) handed_.push_back({ticket, StoppedWords()});
      else if (handed_.empty()) sentWords_ = StoppedWords();
      return;
    }
    if (WaitForAck(rowName, [&] { (void)Send(kind, group, parameter, value); })) return;
  }
}

void ParameterLists::RowsGone() {
  const Conversation& talk = app_.Talk();
  while (!handed_.empty() && !(talk.Waiting(handed_.front().ticket) && !talk.Sent(handed_.front().ticket))) {
    sentWords_ = std::move(handed_.front().words);
    handed_.pop_front();
  }
}

bool ParameterLists::WaitForAck(const std::string& rowName, const std::function<void()>& send) {
  WaitEnding ending;
  // The row's own ACK steps the transmission on, whatever the mode now (a
  // transmission whose mode was left ended there, said).
  ending.Answered = [this](const Reply&) { SendNextParameter(); };
  ending.Close = [this] { EndRun(); };
  // Nothing moves while the row waits for its ACK: the words as it stands.
  lastRow_ = rowName;
  ending.Words = StoppedWords();
  return app_.Waits().Start(WaitFor::ListSend, std::move(ending), send);
}

void ParameterLists::SendListRow(ParameterListKind kind, int header, int j, int v) {
  const ParameterList& list = List(kind);
  const ParameterListRow* row = list.Row(j);
  if (!IsEntryRow(row)) return;
  const std::string name(row->Cell(0));
  const int group = ParameterListNumber(row->Cell(3));
  const int parameter = ParameterListNumber(row->Cell(4));
  if (Sendable(kind, j)) {
    int value = v;
    if (name == "Bank") value = v * 128 + RowValue(list, j + 1);
    if (name == "Program") value = RowValue(list, j - 1) * 128 + v;
    Send(kind, group, parameter, value);
  }
  RefillGroup(kind, header);
}

void ParameterLists::RefillGroup(ParameterListKind kind, int i) {
  const Sections x = SectionsOf(app_.State(), kind);
  ParameterListFiller f = Filler(kind);
  const int o = kind == ParameterListKind::Program ? 0 : 1;
  const auto fx = [&](int slot) -> const Bytes& { return (*x.Effects)[static_cast<std::size_t>(slot)]; };
  if (i == 0) return f.FillArpSettings(*x.ArpSettings);
  if (i == 1) return f.FillArp(104, *x.ArpA);
  if (o == 1 && i == 2) return f.FillArp(118, *x.ArpB);
  if (i == 2 + o) return f.FillCommon(*x.Common);
  if (i == 3 + o || i == 4 + o || i == 5 + o || i == 6 + o) {
    f.FillRouting(*x.Routing);
    const int slot = i <= 4 + o ? 5 : 6;
    return f.FillMfx(slot, fx(slot));
  }
  if (i == 7 + o) return f.FillRouting(*x.Routing);
  if (i == 8 + o) return f.FillEq(*x.Eq);
  if (i >= 9 + o && i <= 18 + o) {
    const int slot = (i - 9 - o) / 2;
    if (app_.State().Profile.IsLE() && slot > 0) return;
    return f.FillIfx(slot, fx(slot));
  }
  if (i == 19 + o) return f.FillValve();
  if (x.Channels && i >= 50 && i < 50 + TrackCount(kind) && i - 50 < static_cast<int>(x.Channels->size()))
    f.FillTrack(i - 50, (*x.Channels)[static_cast<std::size_t>(i - 50)]);
}

}  // namespace pel

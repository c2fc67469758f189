/*
 * Validates a universal identity reply, turns it into a caption and applies its channel to the
 * settings, the window label and the SysEx header. ParseIdentityReply drives the rest and checks
 * length, opening bytes and the closing F7 before the helpers read further in. Positions given to
 * rec::Get count from 1, so the maker is at 6, the family at 7 and the member at 9.
 */
#include "midi/identity_reply.h"

#include "app/application.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

constexpr int kKorg = 0x42;
constexpr int kFamilyTritonLE = 0x63;
constexpr int kFamilyTriton = 0x50;

// A member other than 1 or 10 falls through to 88, whereas TritonMemberText gives an unlisted
// member no name.
std::string LeMemberText(int member) {
  if (member == 1) return "61";
  if (member == 10) return "76";
  return "88";
}

std::string TritonMemberText(int member) {
  switch (member) {
    case 0x25: return "STUDIO 61";
    case 0x2E: return "STUDIO 76";
    case 0x37: return "STUDIO 88";
    default: return "";
  }
}

std::string SystemAndVersion(std::string_view reply) {
  return " / System 01-" + std::to_string(rec::Get(reply, 11)) + " / Version 01-" + std::to_string(rec::Get(reply, 13));
}

}  // namespace

std::string OtherModelMessage(const ModelProfile& served, std::string_view reply) {
  if (rec::Get(reply, 6) != kKorg) return {};
  const int family = rec::Get(reply, 7);
  const bool le = family == kFamilyTritonLE;
  // Passes only a known family on the other side from the model served: 50h with an LE served
  // compares false with true and gives the message, 50h with a non-LE model compares false with
  // false and gives none.
  if ((!le && family != kFamilyTriton) || le == served.IsLE()) return {};
  const std::string answered = le ? "a Triton LE" : "a Triton of the five-effect models (Triton, Rack, Studio or Extreme)";
  const std::string choose = le ? "To serve the Triton LE, choose it" : "To serve that instrument, choose its model";
  return "The instrument that answered is " + answered + ", and Pelmoranth serves the " + served.ModelName +
         ": it goes on serving the " + served.ModelName + ", and what it holds stays as it is.\n" + choose +
         " in the Synth Model menu; the program then closes, to start again as that model.";
}

bool IsIdentityReply(std::string_view m) {
  return rec::Get(m, 1) == 0xF0 && rec::Get(m, 2) == 0x7E && rec::Get(m, 4) == 0x06 && rec::Get(m, 5) == 0x02;
}

std::string IdentityCaption(std::string_view reply) {
  if (rec::Get(reply, 6) != kKorg) return "Device Unknown";
  std::string text = "KORG";
  const int family = rec::Get(reply, 7);
  const int member = rec::Get(reply, 9);
  // One blank between the words: "KORG TRITON LE 61 / System 01-3 / Version
  // 01-1", "KORG TRITON / System ..." for a Triton that names no member.
  if (family == kFamilyTritonLE) text += " TRITON LE " + LeMemberText(member) + SystemAndVersion(reply);
  if (family == kFamilyTriton) {
    const std::string name = TritonMemberText(member);
    text += " TRITON" + (name.empty() ? std::string() : " " + name) + SystemAndVersion(reply);
  }
  return text;
}

void ParseIdentityReply(Application& app, ReceiveParts& parts, const Bytes& reply) {
  // The length is tested first, so an empty reply is never read. F7 is looked for at the actual
  // end, so a longer reply passes if it is closed.
  if (reply.size() < static_cast<std::size_t>(kIdentityReplyLength) || !IsIdentityReply(reply) ||
      rec::Get(reply, static_cast<int>(reply.size())) != 0xF7)
    return;
  const std::string caption = IdentityCaption(reply);
  const int family = rec::Get(reply, 7);
  if (rec::Get(reply, 6) == kKorg && (family == kFamilyTritonLE || family == kFamilyTriton)) {
    const int channel = rec::Get(reply, 3);
    if (channel >= 0 && channel <= 15) {  // 7Fh (all call) and the like name no channel
      app.Config().GlobalChannel = channel;
      // Stored as 0-15 but labelled 1-16: channel byte 0 shows as 1.
      parts.Windows().SetGlobalChannelLabel(channel + 1);
      SetHeaderChannel(app.Profile(), channel);
    }
  }
  parts.Windows().SetMidiSetupCaption(caption);
  // Another model than the one served changes nothing the program holds:
  // the model is chosen for a whole run, and the model menu changes it.
  if (const std::string other = OtherModelMessage(app.Profile(), reply); !other.empty()) app.Ui().ShowMessage(other);
  // Follows every well-formed reply, even one of an unknown maker or another model, and comes
  // after the header channel is set.
  parts.Sender().RequestDump(sysex::kRequestGlobal, 0, 0);
}

}  // namespace pel

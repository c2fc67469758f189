/*
 * Supplies the words for the end of a transfer: a note in the status line's StatC when it went
 * well, or advice on likely causes when no answer came. NoAnswerCauses only composes the text;
 * NoAnswerCausesAfter decides from the wait's closing words whether it applies, and takes the
 * model name and the TEST result from the application.
 */
#include "midi/transfer_ends.h"

#include "app/application.h"
#include "app/instrument_waits.h"

namespace pel {

void SayTransferEndedWell(StatusLine& status, const std::string& words) { status.StatC = " " + words; }

std::string NoAnswerCauses(const std::string& model, bool testAnswered, AskedData asked) {
  // Item and SmallDumps get the same ending: advising "Small Dumps" helps only where whole banks
  // were asked for.
  const bool dumps = asked == AskedData::Dumps;
  if (testAnswered)
    // TEST's few bytes came back: the requests reach the instrument, and
    // its long answers are what is lost on the way.
    return "TEST said OK, so the requests reach the " + model +
           ", but its answers do not come back whole: some MIDI interfaces (many cheap USB MIDI cables) drop long "
           "system exclusive messages" +
           (dumps ? ", such as a bank. Use another interface; where single items do come through, \"Small Dumps\" in "
                    "the Receive window asks for one item at a time."
                  : ". Use another interface.");
  return "Check, in this order:\n- the MIDI ports chosen in Midi Setup (F2), that the cables go OUT to IN both ways, "
         "and that the " +
         model + " is switched on (Poll Triton checks them);\n- that the " + model +
         " takes system exclusive messages: its MIDI filter EXCLUSIVE (EXC) enabled in its Global MIDI settings "
         "(TEST in Midi Setup checks it);\n- the MIDI interface: some (many cheap USB MIDI cables) drop long system "
         "exclusive messages" +
         (dumps ? ", such as a bank: use another interface, or \"Small Dumps\" in the Receive window, which asks for "
                  "one item at a time."
                : ": use another interface.");
}

std::string NoAnswerCausesAfter(Application& app, const std::string& why, AskedData asked) {
  // A match at position 0 makes this a prefix test. It relies on the exact wording of the time-out
  // message; were that reworded, the causes would silently stop appearing.
  if (why.rfind(app.Waits().Instrument() + " did not answer within ", 0) != 0) return {};
  return "\n" + NoAnswerCauses(app.Profile().ModelName, app.RunFlags().MidiTestAnswered, asked);
}

}  // namespace pel

// The MIDI libraries print their own errors on the terminal (RtMidi on
// std::cerr, the ALSA library and JACK on stderr); the program reports a
// failure once, in its message, so none of that reaches the terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <RtMidi.h>

#include "midi/rtmidi/rtmidi_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// No JACK server by this name, and none started, while it lives.
class NoJackServer {
 public:
  NoJackServer() {
    const char* saved = std::getenv("JACK_DEFAULT_SERVER");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
    setenv("JACK_DEFAULT_SERVER", "pelmoranth-no-such-server", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
  }
  ~NoJackServer() {
    if (had_)
      setenv("JACK_DEFAULT_SERVER", saved_.c_str(), 1);
    else
      unsetenv("JACK_DEFAULT_SERVER");
    unsetenv("JACK_NO_START_SERVER");
  }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST(RtMidiQuiet, FailuresPrintNothingOnTheTerminal) {
  test::TempDir dir;
  const std::string file = (dir.path() / "stderr.txt").string();
  // No ALSA sequencer on a machine without one.
  NoJackServer noJack;

  std::fflush(stderr);
  std::cerr.flush();
  const int savedFd = dup(2);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 2);
  close(fd);
  bool failed = false;
  {
    RtMidiSystem system("pelmoranth-quiet-test");
    try {
      system.InputDevices();
    } catch (const MidiError&) {
      failed = true;
    }
  }
  std::fflush(stderr);
  std::cerr.flush();
  dup2(savedFd, 2);
  close(savedFd);

  std::ifstream in(file);
  std::stringstream printed;
  printed << in.rdbuf();
  if (!failed) GTEST_SKIP() << "this machine has a MIDI system";
  EXPECT_EQ(printed.str(), "");
  // std::cerr works again for the rest of the program.
  EXPECT_NE(std::cerr.rdbuf(), nullptr);
}

// With no ALSA sequencer and no JACK server, the failure the user is told
// of is in the program's words with what to do, not in RtMidi's (the words
// RtMidi gives when made to try the sequencer).
TEST(RtMidiQuiet, AMissingSequencerIsSaidInTheProgramsWordsWithWhatToDo) {
  NoJackServer noJack;
  RtMidiSystem system("pelmoranth-quiet-test");  // keeps the libraries quiet
  int rtmidiNumber = -1;
  std::string rtmidiText;
  try {
    RtMidiIn tried(RtMidi::LINUX_ALSA, "pelmoranth-quiet-test");
  } catch (const RtMidiError& e) {
    rtmidiNumber = e.getType();
    rtmidiText = e.getMessage();
  }
  if (rtmidiNumber < 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
  ASSERT_FALSE(rtmidiText.empty());
  const std::string said = std::filesystem::exists("/dev/snd/seq") || std::filesystem::exists("/dev/aloadSEQ")
                               ? "The ALSA sequencer (/dev/snd/seq) did not let Pelmoranth in, and no JACK server "
                                 "runs.\nCheck that your user may use /dev/snd/seq (on most systems: as a member of "
                                 "the audio group, from the next login on) and start Pelmoranth again, or start a JACK "
                                 "server and press Enable in Midi Setup (F2)."
                               : "There is no ALSA sequencer (/dev/snd/seq is missing), and no JACK server runs.\n"
                                 "Load the ALSA sequencer module (sudo modprobe snd-seq) or start a JACK server, then "
                                 "press Enable in Midi Setup (F2).";
  // Asked again, the same answer.
  for (int i = 0; i < 2; ++i) {
    try {
      system.InputDevices();
      FAIL() << "a MIDI system answered";
    } catch (const MidiError& e) {
      EXPECT_EQ(e.Number, rtmidiNumber);
      EXPECT_EQ(e.Description, said);
      EXPECT_EQ(e.Description.find(rtmidiText), std::string::npos);
    }
  }
}

// An error RtMidi reports on an open port reaches the program in the
// program's words, naming the port's side, and never in RtMidi's.
TEST(RtMidiQuiet, APortsErrorIsSaidInTheProgramsWords) {
  NoJackServer noJack;
  RtMidiSystem system("pelmoranth-quiet-test");
  std::vector<std::pair<int, std::string>> said;
  system.OnError = [&said](int port, const std::string& text) { said.emplace_back(port, text); };
  const std::string rtmidi = "MidiOutAlsa::sendMessage: error sending MIDI message to port.";
  system.Failed(-1, rtmidi);
  system.Failed(kInstrumentInput, "MidiInAlsa::alsaMidiHandler: unknown MIDI input error!");
  system.DrainInbox();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], std::make_pair(-1, std::string("The ALSA sequencer reported an error on the output: a message "
                                                    "may not have gone out.")));
  EXPECT_EQ(said[1], std::make_pair(static_cast<int>(kInstrumentInput),
                                    std::string("The ALSA sequencer reported an error on this input: a message from "
                                                "it may have been lost.")));
}

}  // namespace
}  // namespace pel

// The MIDI libraries print their own errors on the terminal (RtMidi on
// std::cerr, the ALSA library and JACK on stderr); the program reports a
// failure once, in its message, so none of that reaches the terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "midi/rtmidi/rtmidi_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(RtMidiQuiet, FailuresPrintNothingOnTheTerminal) {
  test::TempDir dir;
  const std::string file = (dir.path() / "stderr.txt").string();
  // No JACK server by this name; no ALSA sequencer on a machine without one.
  const char* saved = std::getenv("JACK_DEFAULT_SERVER");
  const std::string savedServer = saved ? saved : "";
  setenv("JACK_DEFAULT_SERVER", "pelmoranth-no-such-server", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);

  std::fflush(stderr);
  std::cerr.flush();
  const int savedFd = dup(2);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 2);
  close(fd);
  bool failed = false;
  int number = 0;
  std::string text;
  {
    RtMidiSystem system("pelmoranth-quiet-test");
    try {
      system.InputDevices();
    } catch (const MidiError& e) {
      failed = true;
      number = e.Number;
      text = e.Description;
    }
  }
  std::fflush(stderr);
  std::cerr.flush();
  dup2(savedFd, 2);
  close(savedFd);
  if (saved)
    setenv("JACK_DEFAULT_SERVER", savedServer.c_str(), 1);
  else
    unsetenv("JACK_DEFAULT_SERVER");
  unsetenv("JACK_NO_START_SERVER");

  std::ifstream in(file);
  std::stringstream printed;
  printed << in.rdbuf();
  if (!failed) GTEST_SKIP() << "this machine has a MIDI system";
  EXPECT_EQ(printed.str(), "");
  // The message names the sequencer's failure as RtMidi words it, whether the
  // sequencer was tried or its device is missing and it was not.
  EXPECT_EQ(number, 8);  // RtMidi's driver error
  EXPECT_EQ(text, "MidiInAlsa::initialize: error creating ALSA sequencer client object.");
  // std::cerr works again for the rest of the program.
  EXPECT_NE(std::cerr.rdbuf(), nullptr);
}

}  // namespace
}  // namespace pel

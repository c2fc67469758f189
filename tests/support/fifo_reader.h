// FIFOs in place of the files a reader takes: a reader that opens one for
// reading waits for a writer. ReturnsWithoutWaiting watches the reader from a
// thread of its own so that such a wait fails the test instead of hanging the
// suite.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel::test {

// Makes a FIFO at path; false when the system cannot.
inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// Runs read() on this thread (windows too may be read from) and returns
// whether it came back within a few seconds. A read still waiting on the FIFO
// then is let go (a writer opens and closes its end, which ends the read), so
// the test goes on and fails.
template <typename Read>
bool ReturnsWithoutWaiting(const std::filesystem::path& fifo, Read&& read) {
  std::promise<void> finished;
  std::future<void> done = finished.get_future();
  std::atomic<bool> waited{false};
  std::thread watchdog([&] {
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
    waited = true;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  });
  read();
  finished.set_value();
  watchdog.join();
  return !waited;
}

}  // namespace pel::test

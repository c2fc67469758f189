/*
 * Runs the body in a forked child, so the lowered limit ends with it, and passes the result back
 * as the exit status: 0 for true, 1 for false, 2 when the limit could not be set.
 */
#include "support/file_size_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/file_io.h"

namespace pel::test {

bool RunWithFileSizeLimit(std::uint64_t bytes, const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    IgnoreFileSizeLimitSignal();
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pel::test

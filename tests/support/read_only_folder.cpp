#include "support/read_only_folder.h"

#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

namespace fs = std::filesystem;

bool RunWithReadOnlyFolder(const fs::path& folder, const std::function<bool()>& body) {
  if (::geteuid() != 0) {
    std::error_code ec;
    const fs::perms old = fs::status(folder, ec).permissions();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
    const bool result = body();
    fs::permissions(folder, old, ec);
    return result;
  }
  std::error_code ec;
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec, ec);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pel::test

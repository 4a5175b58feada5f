/*
 * Runs the viewer as a child with stdin from /dev/null and its output sent to two temporary files,
 * which can be read at any time and are removed on destruction. Exit detection goes through
 * waitForExit, which polls, reaps the child and remembers its status; running() and the destructor
 * build on it.
 */
#include "viewer_child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// In TMPDIR when it is set, as the scripts' temporary folders are, so that a run that keeps
// its temporary files apart finds them there.
std::string makeTempFile(const char* tag) {
  std::string path =
      std::filesystem::temp_directory_path() / ("bspline_viewer_" + std::string(tag) + "_XXXXXX");
  // mkstemp fills in the X's in place and creates the file, so the spawn can open it without
  // O_CREAT.
  const int fd = mkstemp(path.data());
  if (fd >= 0) {
    close(fd);
  }
  return path;
}

std::string readFile(const std::string& path) {
  const std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string viewerExecutable() {
  const char* overridden = std::getenv("BSPLINE_VIEWER");
  return overridden != nullptr && *overridden != '\0' ? overridden : BSPLINE_VIEWER_PATH;
}

ViewerProcess::ViewerProcess() : outPath_(makeTempFile("out")), errPath_(makeTempFile("err")) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_TRUNC, 0);
  std::string program = viewerExecutable();
  char* argv[] = {program.data(), nullptr};
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    // The other methods take a pid of zero or less to mean that nothing was started.
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

ViewerProcess::~ViewerProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, so no zombie outlives the object.
    waitForExit(std::chrono::seconds(5));
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
}

bool ViewerProcess::running() {
  return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0));
}

std::optional<int> ViewerProcess::waitForExit(std::chrono::milliseconds timeout) {
  // A reaped pid cannot be waited for again, so later calls answer from the stored status.
  if (status_ || pid_ <= 0) {
    return status_;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polls at least once, so a zero timeout still notices an ended child.
  do {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      // Exit code 3 gives 3; death by SIGKILL gives -9.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
      return status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::string ViewerProcess::standardOutput() const {
  return readFile(outPath_);
}

std::string ViewerProcess::standardError() const {
  return readFile(errPath_);
}

long ViewerProcess::statusKiB(const char* field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    const std::string name(field);
    if (line.rfind(name, 0) == 0) {
      // stol skips the padding and stops at the unit: "VmRSS:    5120 kB" gives 5120.
      return std::stol(line.substr(name.size()));
    }
  }
  return -1;
}

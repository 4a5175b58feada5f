// The real bspline_viewer, started as a child process with its output captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// The executable under test: $BSPLINE_VIEWER when set (an installed copy, say), else the one
// this build made.
std::string viewerExecutable();

class ViewerProcess {
 public:
  // Starts viewerExecutable(), DISPLAY inherited; stdout and stderr go to files read back later.
  ViewerProcess();
  ~ViewerProcess();  // kills the process if it is still running
  ViewerProcess(const ViewerProcess&) = delete;
  ViewerProcess& operator=(const ViewerProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // The exit status once the process has ended by itself within `timeout`; -N if signal N
  // ended it; nothing if it is still running.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  std::string standardOutput() const;
  std::string standardError() const;
  // Resident memory in KiB, from /proc: now, and the peak so far.
  long residentKiB() const { return statusKiB("VmRSS:"); }
  long peakResidentKiB() const { return statusKiB("VmHWM:"); }

 private:
  long statusKiB(const char* field) const;

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outPath_, errPath_;
};

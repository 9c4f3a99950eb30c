// Programs run as children, several at once, and waited for as they end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

/// The children started and not yet waited for. Destroyed, it kills and
/// reaps those left, so that none outlives the run.
class ChildProcesses {
 public:
  ChildProcesses() = default;
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;
  ~ChildProcesses();

  /// Runs `arguments` (the program looked up on the PATH) in `directory`,
  /// standard input empty, standard output and error into the file
  /// `output`. Returns its process id, or -1 with `failure` saying why it
  /// could not start (a program that is not there fails in the child: it
  /// ends with status 127 and its output says so).
  pid_t start(const std::vector<std::string>& arguments, const std::string& directory,
              const std::string& output, std::string& failure);

  struct Ended {
    pid_t pid;
    int status;  ///< the exit status, or 128 + the signal that ended it
  };
  /// Waits for a child to end. Returns pid -1 when none is left, or when a
  /// signal came (the caller looks at why).
  Ended wait_any();

  size_t running() const { return running_.size(); }
  /// Kills every child left and waits for each.
  void kill_all();

 private:
  std::vector<pid_t> running_;
};

/*
 * Starts programs by fork and exec, each in a process group of its own, and keeps their ids in
 * running_ until they are reaped. start() adds an id, wait_any() takes out the one that ended, and
 * kill_all(), which the destructor calls, ends and reaps the rest.
 */
#include "os/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

ChildProcesses::~ChildProcesses() { kill_all(); }

pid_t ChildProcesses::start(const std::vector<std::string>& arguments, const std::string& directory,
                            const std::string& output, std::string& failure) {
  // Built before the fork, since the child may not allocate. The pointers borrow from arguments,
  // which outlives the exec.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The flag closes this descriptor at the exec; the copies that dup2 makes do not carry it and
  // stay open.
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    failure = output + ": " + std::strerror(errno);
    return -1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    failure = std::string("cannot start a process: ") + std::strerror(errno);
    close(out);
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. A group of its
    // own, so that stopping it stops what it started too.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // and it dies with the run, however the run ends
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(out, STDERR_FILENO) < 0 || chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    // An ignored signal stays ignored across an exec, so the defaults are set back for the new
    // program.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    execvp(argv[0], argv.data());
    // Taken before the writes, which may change errno.
    const char* why = std::strerror(errno);
    if (write(STDERR_FILENO, "cannot run ", 11) < 0 ||
        write(STDERR_FILENO, argv[0], std::strlen(argv[0])) < 0 ||
        write(STDERR_FILENO, ": ", 2) < 0 || write(STDERR_FILENO, why, std::strlen(why)) < 0 ||
        write(STDERR_FILENO, "\n", 1) < 0) {
      _exit(127);
    }
    _exit(127);
  }
  close(out);
  setpgid(pid, pid);  // also here, whichever of the two runs first
  running_.push_back(pid);
  return pid;
}

ChildProcesses::Ended ChildProcesses::wait_any() {
  if (running_.empty()) return {-1, 0};
  int status = 0;
  const pid_t pid = waitpid(-1, &status, 0);
  if (pid < 0) return {-1, 0};
  running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
  // A child ended by SIGKILL, signal 9, gives 137.
  return {pid, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

void ChildProcesses::kill_all() {
  // A negative id signals the whole group. All groups are killed before the first wait, so no
  // child runs on while another is reaped.
  for (const pid_t pid : running_) kill(-pid, SIGKILL);
  for (const pid_t pid : running_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

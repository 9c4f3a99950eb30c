/*
 * Forks to run the work, and carries its error text back through a pipe while the parent polls for
 * the child's end. Only an exit status of 0 counts as finished; any other end gives the text from
 * the pipe, or a general phrase when there is none.
 */
#include "os/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

std::string with_errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

ChildOutcome run_in_child(const std::function<std::string()>& work, std::chrono::seconds budget,
                          const std::string& timed_out) {
  int report[2];
  if (pipe(report) != 0) return {false, with_errno("cannot make a pipe")};
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return {false, with_errno("cannot start a process")};
  }
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call sends no signal any more; a changed parent id shows
    // that case.
    if (getppid() != parent) _exit(1);
    // Two seconds late, so that the parent's own kill normally comes first: a budget of 10 s sets
    // the alarm at 12 s.
    alarm(static_cast<unsigned>(budget.count()) + 2);
    close(report[0]);
    const std::string why = work();
    if (!why.empty() && write(report[1], why.data(), why.size()) < 0) _exit(2);
    _exit(why.empty() ? 0 : 1);
  }
  // While the parent held this end open, the read loop below would never see the end of the pipe.
  close(report[1]);
  // Polled: a child's end has no descriptor to wait on with a timeout.
  const auto deadline = std::chrono::steady_clock::now() + budget;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child, so that no zombie stays behind.
      waitpid(child, &status, 0);
      close(report[0]);
      return {false, timed_out};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string why;
  char chunk[512];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) {
    why.append(chunk, static_cast<size_t>(got));
  }
  close(report[0]);
  if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {false, why.empty() ? "the process failed" : why};
  }
  return {true, ""};
}

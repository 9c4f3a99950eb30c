// Runs one command and reports how it ended, its wall time and its peak
// resident memory. Tests and benchmarks start every measured command through
// it: a command forked from a test process or a script would count that
// process's memory, carried over the fork, as part of its own peak, while
// this launcher is small.
//
// usage: isomorfismo_launch [--report FILE] [--address-space KIB] [--file-size BYTES]
//                           [--] COMMAND [ARG...]
//
// The command inherits standard input, output and error. The report, one
// line "STATUS SECONDS PEAK_KIB" (STATUS is the exit code, or 128 + the signal
// number), goes to FILE, or to file descriptor 3 when no FILE is given. The
// command dies with the launcher, so a caller that gives up on it by killing
// the launcher leaves nothing behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int usage() {
  std::fputs(
      "usage: isomorfismo_launch [--report FILE] [--address-space KIB] [--file-size BYTES]\n"
      "                          [--] COMMAND [ARG...]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* report_path = nullptr;
  unsigned long address_space_kib = 0;
  unsigned long file_size_bytes = 0;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--report") == 0 && first + 1 < argc) {
      report_path = argv[++first];
    } else if (std::strcmp(argv[first], "--address-space") == 0 && first + 1 < argc) {
      address_space_kib = std::strtoul(argv[++first], nullptr, 10);
    } else if (std::strcmp(argv[first], "--file-size") == 0 && first + 1 < argc) {
      file_size_bytes = std::strtoul(argv[++first], nullptr, 10);
    } else if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) return usage();

  // The report has a descriptor of its own, not inherited by the command, so
  // that the command keeps its standard streams to itself.
  int report = 3;
  if (report_path != nullptr) {
    report = open(report_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (report < 0) {
      std::perror(report_path);
      return 2;
    }
  } else if (fcntl(report, F_SETFD, FD_CLOEXEC) != 0) {
    return usage();
  }
  signal(SIGPIPE, SIG_DFL);  // a closed pipe ends the command, as in a shell pipeline

  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (address_space_kib != 0) {
      const rlimit limit{address_space_kib * 1024, address_space_kib * 1024};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (file_size_bytes != 0) {
      const rlimit limit{file_size_bytes, file_size_bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }
  // The launcher reads and writes nothing of the command's.
  close(0);
  close(1);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                         static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  dprintf(report, "%d %.9f %ld\n", code, seconds, usage.ru_maxrss);
  return 0;
}

// Runs one command on this process's standard input and output, and reports
// its wall time and its peak resident memory. The benchmark script starts
// every run through it: a process forked from the script would count the
// script's own memory, carried over the fork, as part of its peak, while this
// launcher is small.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: isomorfismo_measure REPORT COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // The figures go to a file of their own, so that the command keeps
  // standard error to itself.
  std::FILE* report = std::fopen(argv[1], "we");  // not inherited by the command
  if (report == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                         static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
  std::fprintf(report, "%.9f %ld\n", seconds, usage.ru_maxrss);  // KiB
  std::fclose(report);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

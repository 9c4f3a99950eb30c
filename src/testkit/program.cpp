/*
 * Runs a command as a separate process and gathers its output, exit status and peak memory. Input,
 * error text and the launcher's report pass through unnamed temporary files; standard output goes
 * to a file, a pipe, a full device or nowhere. The input is written before the start, and the
 * files are read back only after the launcher has been waited for. The shorter entry points just
 * fill in a Launch.
 */
#include "testkit/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

// An unnamed file, gone once closed.
int temp_fd() {
  char name[] = "/tmp/isomorfismo-test-XXXXXX";
  // Close-on-exec keeps this descriptor out of the child, which gets only the copies made by dup2,
  // where the flag is cleared.
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkostemp failed");
  unlink(name);
  return fd;
}

void write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) throw std::runtime_error("cannot write a temporary file");
    done += static_cast<size_t>(put);
  }
  // The child's copy shares this offset; without the rewind it would start at the end and read no
  // input.
  lseek(fd, 0, SEEK_SET);
}

// Rewinds first, because the child's writes moved the shared offset. It also closes fd, so a
// descriptor can be read back only once.
std::string read_back(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char chunk[1 << 16];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<size_t>(got));
  close(fd);
  return text;
}

}  // namespace

ProgramResult run_program(const Launch& launch) {
  const int in_fd = temp_fd(), err_fd = temp_fd(), report_fd = temp_fd();
  write_all(in_fd, launch.input);
  int out_fd = -1;
  int out_pipe[2] = {-1, -1};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  switch (launch.target) {
    case StdoutTarget::kCapture:
      out_fd = temp_fd();
      posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
      break;
    case StdoutTarget::kPipe:
      if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
      posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
      break;
    case StdoutTarget::kDevFull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case StdoutTarget::kClosed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  // Descriptor 3 carries the launcher's report, apart from the command's own output and error
  // text.
  posix_spawn_file_actions_adddup2(&actions, report_fd, 3);

  // With a limit of 1000 KiB and one argument x, the launcher gets: --address-space 1000 -- exe x.
  // The "--" ends its own options.
  std::vector<std::string> argv_strings{ISOMORFISMO_LAUNCH};
  if (launch.address_space_kib != 0) {
    argv_strings.insert(argv_strings.end(),
                        {"--address-space", std::to_string(launch.address_space_kib)});
  }
  if (launch.file_size_bytes != 0) {
    argv_strings.insert(argv_strings.end(),
                        {"--file-size", std::to_string(launch.file_size_bytes)});
  }
  argv_strings.emplace_back("--");
  argv_strings.push_back(launch.exe);
  argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
  // These pointers reach into argv_strings, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in_fd);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv_strings[0]);

  ProgramResult result;
  if (launch.target == StdoutTarget::kPipe) {
    // While this process holds a write end, the reader would never see end of file.
    close(out_pipe[1]);
    std::vector<char> buffer(1 << 16);
    while (result.out.size() < launch.read_limit && elapsed() < launch.deadline_seconds) {
      pollfd ready{out_pipe[0], POLLIN, 0};
      // Waking every 100 ms lets the loop check the deadline even when the command writes nothing.
      if (poll(&ready, 1, 100) == 0) continue;
      const ssize_t got = ::read(out_pipe[0], buffer.data(),
                                 std::min(buffer.size(), launch.read_limit - result.out.size()));
      if (got <= 0) break;
      result.out.append(buffer.data(), static_cast<size_t>(got));
    }
    close(out_pipe[0]);  // a writer still going ends by SIGPIPE or a failed write
  }
  int status = 0;
  // Waiting before reading cannot block the child on captured output, since a file does not fill
  // up as a pipe does.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (elapsed() > launch.deadline_seconds) {
      result.timed_out = true;
      kill(pid, SIGKILL);  // the command dies with its launcher
      waitpid(pid, &status, 0);
      break;
    }
    usleep(1000);
  }
  if (out_fd >= 0) result.out = read_back(out_fd);
  result.err = read_back(err_fd);
  const std::string report = read_back(report_fd);
  double seconds = 0;
  // A report "0 0.52 3400" gives exit status 0 and a peak of 3400 KiB; the seconds are parsed only
  // to reach the third field. After a timeout the report is not parsed and exit_status stays -1.
  if (!result.timed_out && std::sscanf(report.c_str(), "%d %lf %ld", &result.exit_status, &seconds,
                                       &result.max_rss_kib) != 3)
    throw std::runtime_error("the launcher reported nothing: " + result.err);
  return result;
}

ProgramResult run_program(const std::string& input, const std::vector<std::string>& args,
                          StdoutTarget target, unsigned long address_space_kib) {
  return run_program(Launch{
      .args = args, .input = input, .target = target, .address_space_kib = address_space_kib});
}

ProgramResult run_companion(const std::vector<std::string>& args, const std::string& input,
                            StdoutTarget target) {
  return run_program(
      Launch{.exe = ISOMORFISMO_CFG_EXE, .args = args, .input = input, .target = target});
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> dot_files(const std::string& directory) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".dot") files.push_back(entry.path().string());
  }
  // Directory iteration has no specified order, so sorting keeps the result the same from run to
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

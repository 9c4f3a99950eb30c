// Running a built command of this project as its own process, for end-to-end tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class StdoutTarget {
  kCapture,  ///< into a file, read back whole
  kPipe,     ///< into a pipe, read until `read_limit` bytes, then closed as `head -c` does
  kDevFull,  ///< every write fails: a full disk
  kClosed,   ///< no standard output at all
};

struct Launch {
  std::string exe = ISOMORFISMO_EXE;
  std::vector<std::string> args;
  std::string input;  ///< standard input, from a file
  StdoutTarget target = StdoutTarget::kCapture;
  size_t read_limit = SIZE_MAX;
  unsigned long address_space_kib = 0;  ///< a limit on virtual memory, when not 0
  unsigned long file_size_bytes = 0;    ///< a limit on the files it writes, when not 0
  /// Against hangs only: a process still running then is killed and the
  /// result says so. Never a measure of speed.
  double deadline_seconds = 240;
};

struct ProgramResult {
  int exit_status = -1;  ///< exit code, or 128 + signal number
  std::string out;       ///< at most the read limit
  std::string err;
  long max_rss_kib = 0;  ///< peak resident memory of the command alone
  bool timed_out = false;
};

/// Runs the command through the launcher (isomorfismo_launch), which
/// measures it apart from this process.
ProgramResult run_program(const Launch& launch);

/// The tool with `input` on standard input and `args` as its arguments.
ProgramResult run_program(const std::string& input, const std::vector<std::string>& args = {},
                          StdoutTarget target = StdoutTarget::kCapture,
                          unsigned long address_space_kib = 0);

/// isomorfismo-cfg with `args` as its arguments and `input` on standard input.
ProgramResult run_companion(const std::vector<std::string>& args, const std::string& input = "",
                            StdoutTarget target = StdoutTarget::kCapture);

/// The bytes of a file: a fixture, a stored result.
std::string file_text(const std::string& path);

/// The paths of the `.dot` files in a directory, in the order of their names.
std::vector<std::string> dot_files(const std::string& directory);

// Running the built executable with a given standard input, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int exit_status = -1;  ///< exit code, or 128 + signal number
  std::string out;
  std::string err;
};

enum class StdoutTarget { kCapture, kDevFull, kClosed };

/// Runs the tool with `input` on standard input and `args` as its arguments;
/// with `address_space_kib`, under that limit of virtual memory.
ProgramResult run_program(const std::string& input, const std::vector<std::string>& args = {},
                          StdoutTarget target = StdoutTarget::kCapture,
                          unsigned long address_space_kib = 0);

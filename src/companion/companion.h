// The companion command's work: every input, every function, one result each.
#pragma once

#include <functional>
#include <string>

#include "companion/options.h"
#include "io/byte_stream.h"

/// Where the companion says what went wrong, one line each.
struct Diagnostics {
  /// A failure: an input that cannot be read, a syntax error, a function
  /// that cannot be read, native input cut short: "FILE:LINE: ...".
  std::function<void(const std::string&)> error;
  /// A function that fails a gate: "SOURCE:LINE: FUNCTION: what".
  std::function<void(const std::string&)> finding;
};

/// The exit statuses: every function read and no gate failed; something
/// could not be read or written; a function failed a gate (and everything
/// was read); a unit of a project did not compile (and everything else was
/// read). A usage error is 2, said before anything is read.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitGateFailed = 3;
inline constexpr int kExitUnitFailed = 4;

/// Reads each input of `options` in turn (standard input for "-" or none),
/// in the format given or told from its content, decomposes each function,
/// writes the chosen view to `out` and judges it by the gates. Each failure
/// goes to `diagnostics` and the rest goes on. Returns the exit status.
/// Throws StreamError when writing to `out` fails.
int run_companion(const CfgOptions& options, OutputSink& out, const Diagnostics& diagnostics);

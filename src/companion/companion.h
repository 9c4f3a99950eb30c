// The companion command's work: every input, every function, one result each.
#pragma once

#include <functional>
#include <string>

#include "companion/options.h"
#include "io/byte_stream.h"

/// Reads each input of `options` in turn (standard input for "-" or none),
/// in the format given or told from its content, decomposes each function
/// and writes the chosen view to `out`. Each failure (an input that cannot
/// be read, a syntax error, a function that cannot be read, native input cut
/// short) goes to `report` as one line, "FILE:LINE: ...", and the rest goes
/// on. Returns whether nothing failed. Throws StreamError when writing fails.
bool run_companion(const CfgOptions& options, OutputSink& out,
                   const std::function<void(const std::string&)>& report);

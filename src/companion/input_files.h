// Reading the inputs named on the command line, in whatever format each is.
#pragma once

#include <string>

#include "companion/options.h"
#include "companion/result_printer.h"

/// Reads `file` ("-" for standard input) in the format given or told from
/// its content, and hands every function to `printer`: DOT, LLVM IR, or the
/// native format, which input cut short makes an error here (isomorfismo
/// only warns, for its callers). A directory stands for every dump under it
/// (*.dot, *.ll, *.bc), in the order of their paths.
void read_input_file(const std::string& file, const CfgOptions& options, ResultPrinter& printer);

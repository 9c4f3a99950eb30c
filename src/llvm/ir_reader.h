// Reading LLVM IR, bitcode (.bc) or text (.ll), with LLVM's own library:
// one flow graph per defined function.
#pragma once

#include <string_view>

#include "io/function_graph.h"

/// Parses `bytes`, an LLVM module as is_llvm_ir tells it, once, and hands
/// each function with a body to `sink` as read_llvm_module does. Throws
/// InputError with LLVM's message when LLVM cannot parse the module (with
/// the line and column for text), or when LLVM's library cannot be loaded;
/// LLVM's memory is released on every path, except what LLVM's own parser
/// holds when it gives up by its fatal-error path (a module with current
/// debug information that LLVM's verifier rejects). LLVM 14's bitcode
/// reader is not hardened against malformed bitcode: some makes it crash
/// the process, inside LLVM, as it crashes llvm-dis. Beyond LLVM's parse,
/// the cost is read_llvm_module's.
void read_llvm_ir(std::string_view bytes, FunctionSink& sink);

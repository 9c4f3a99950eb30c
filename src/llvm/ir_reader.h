// Reading LLVM IR, bitcode (.bc) or text (.ll), with LLVM's own library:
// one flow graph per defined function.
#pragma once

#include <string_view>

#include "io/function_graph.h"

/// Parses `bytes`, an LLVM module as is_llvm_ir tells it, once, and hands
/// each function with a body to `sink`, in module order (declarations are
/// skipped; a function marked optnone is read like any other):
///   - its name demangled ("f(int)"); a function without a name as LLVM
///     prints it, "@0";
///   - vertex 1 its entry block, then its other blocks in function order,
///     which is the numbering of opt -passes=dot-cfg;
///   - each block named as LLVM prints it: its label ("for.cond"), or "%N",
///     its slot number, when it has none;
///   - each block's arcs in its terminator's successor order, every one of
///     them however many a switch has; a block without a terminator, which
///     only malformed bitcode gives, has none;
///   - with debug information (clang -g): each block's file and its first
///     and last line over its instructions' locations (code inlined into
///     the function counts at the line of its call; line 0, which marks
///     code of no line, is skipped), and the function's own file and line.
///     Without it, `lines` is empty and `location` unknown.
/// A function of more than 65535 blocks goes to function_failed, and the
/// rest go on. Throws InputError with LLVM's message when LLVM cannot parse
/// the module (with the line and column for text), or when LLVM's library
/// cannot be loaded; LLVM's memory is released on every path, except what
/// LLVM's own parser holds when it gives up by its fatal-error path (a
/// module with current debug information that LLVM's verifier rejects).
/// LLVM 14's bitcode reader is not hardened against malformed bitcode: some
/// makes it crash the process, inside LLVM, as it crashes llvm-dis.
/// Beyond LLVM's parse, the cost is one visit of every argument, block and
/// instruction, and a search among the function's blocks for each arc.
void read_llvm_ir(std::string_view bytes, FunctionSink& sink);

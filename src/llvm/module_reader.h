// The flow graphs of a module that LLVM holds, read through LLVM's C library:
// one per defined function.
#pragma once

#include <llvm-c/Types.h>

#include "io/function_graph.h"
#include "llvm/llvm_library.h"

/// Hands each function of `module` with a body to `sink`, in module order
/// (declarations are skipped; a function marked optnone is read like any
/// other), through the functions of `llvm`, LLVM's own C library wherever it
/// was found (loaded by llvm_library, or the one a compiler runs a plugin in):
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
/// rest go on. The module is only read. The cost is one visit of every
/// argument, block and instruction, and a search among the function's
/// blocks for each arc.
void read_llvm_module(const LlvmLibrary& llvm, LLVMModuleRef module, FunctionSink& sink);

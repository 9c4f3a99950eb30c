// Reading control-flow graphs written as Graphviz DOT: gcc's and LLVM's dumps,
// and any other directed graph, one flow graph per function.
#pragma once

#include <string_view>

#include "graphviz/dot_dialect.h"
#include "io/function_graph.h"

/// Reads every graph of a DOT text with Graphviz's own parser and hands each
/// function to `sink`, in file order, each graph in its dialect: gcc's
/// dumps (every function of a unit), LLVM's (one function), or any other
/// directed graph (one function). The names of all the text's functions and
/// blocks are kept once, in one table. Throws InputError with the line for
/// a syntax error, after the functions of the graphs before it.
void read_dot(std::string_view text, const DotOptions& options, FunctionSink& sink);

// Reading control-flow graphs written as Graphviz DOT: gcc's and LLVM's dumps,
// and any other directed graph, one flow graph per function.
#pragma once

#include <string>
#include <string_view>

#include "io/function_graph.h"

struct DotOptions {
  /// For a graph that is neither gcc's nor LLVM's: the entry node's name.
  /// Empty: the first node, in file order, without predecessors.
  std::string entry;
};

/// Reads every graph of a DOT text with Graphviz's own parser and hands each
/// function to `sink`:
///   - gcc (-fdump-tree-*-graph): nodes fn_<N>_basic_block_<K>, one function
///     per N, named by its cluster's label; ENTRY (block 0) is vertex 1, the
///     other blocks follow by block number, EXIT (block 1) last; the
///     invisible ENTRY->EXIT layout edge is dropped; at a condition the true
///     edge comes first.
///   - LLVM (opt -passes=dot-cfg): "CFG for 'f' function", the first node
///     is the entry, successors in the order of their tail ports.
///   - any other directed graph: one function per graph, the entry as
///     DotOptions says, successors in file order.
/// Otherwise vertices follow the order in which the file declares the
/// nodes. Throws InputError with the line for a syntax error, after the
/// functions of the graphs before it.
void read_dot(std::string_view text, const DotOptions& options, FunctionSink& sink);

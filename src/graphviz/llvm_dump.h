// LLVM's control-flow dumps (opt -passes=dot-cfg): one function a graph.
#pragma once

#include <optional>
#include <string>

#include "graphviz/dot_dialect.h"

/// The function's name when the graph is LLVM's, "CFG for 'f' function".
std::optional<std::string> llvm_dump_function(Agraph_t* graph);

/// Hands on the function `name`, demangled: the first node is the entry,
/// the nodes come in the order of their statements (the function's block
/// order), a block is named by its label up to its first ':' ("%6",
/// "for.cond"), and successors follow their tail ports s0, s1, ...
void read_llvm_dump(const DotGraph& graph, const std::string& name);

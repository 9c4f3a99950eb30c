// gcc's control-flow dumps (-fdump-tree-<pass>-graph): every function of a
// unit in one graph.
#pragma once

#include "graphviz/dot_dialect.h"

/// Whether the graph is gcc's: it has nodes, each named fn_<N>_basic_block_<K>.
bool is_gcc_dump(Agraph_t* graph);

/// Hands on one function per N, in the order its first block appears,
/// named by its cluster's label. ENTRY (block 0) is vertex 1, the other
/// blocks follow by number, EXIT (block 1) last; the invisible ENTRY->EXIT
/// layout edge is dropped; at a condition the true edge comes first.
/// Precondition: is_gcc_dump(graph).
void read_gcc_dump(const DotGraph& graph);

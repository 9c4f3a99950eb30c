// Any other directed DOT graph: one function a graph.
#pragma once

#include "graphviz/dot_dialect.h"

/// Hands on the graph as a function named after it ("graph 3" when it has
/// no name): the entry is the node DotOptions names, or the first node in
/// file order without predecessors, and successors follow the file's order.
/// An undirected graph, one without nodes or without an entry, is a
/// failure.
void read_plain_graph(const DotGraph& graph);

// Diagnostic listings of the graph store, in the tool's Portuguese wording.
#pragma once

#include <iostream>

#include "graph/vertex.h"

/// Every vertex with its outgoing and incoming arcs, three lines a vertex.
/// Does not flush.
void print_adjacency_list(const Vertex::VertexList& list, std::ostream& out = std::cout);

/// The finishing order held in topological_sort, sinks first. Does not flush.
void print_topological_order(std::ostream& out = std::cout);

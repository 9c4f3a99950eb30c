// The diagnostic listing of the graph store, in the tool's Portuguese wording.
#pragma once

#include <iostream>

#include "graph/vertex.h"

/// Each vertex's number followed by a blank, in order, as the listings print
/// their lists.
template <typename Vertices>
void print_vertex_ids(const Vertices& vertices, std::ostream& out) {
  for (const auto& w : vertices) out << w->id << ' ';
}

/// Every vertex with its outgoing and incoming arcs, three lines a vertex.
/// Does not flush.
void print_adjacency_list(const Vertex::VertexList& list, std::ostream& out = std::cout);

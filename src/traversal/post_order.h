// Depth-first numbering of the vertices in finishing order.
#pragma once

#include <memory>

#include "graph/vertex.h"
#include "traversal/stack.h"

/// Every finished vertex once, in finishing order (sinks first). Entry i has
/// post_number i + 1. Written only by post_order.
extern Vertex::VertexList topological_sort;

/// Visits everything reachable from v that is still unvisited, appending each
/// vertex to topological_sort as it finishes and setting its post_number.
/// Preconditions: `list` is the vertex list that holds v (the stack's
/// references are taken from it); v->state is kUnvisited; `stack` has a slot for every
/// vertex that can be on one path. Uses no recursion, so path length is
/// bounded only by memory.
void post_order(Vertex::VertexList& list, std::shared_ptr<Vertex> v, Stack& stack);

/// Starts one post_order at every vertex without predecessors that is still
/// unvisited, in ascending vertex number. Vertices reachable from no such
/// vertex stay unnumbered.
void post_order_from_roots(Vertex::VertexList& list, Stack& stack);

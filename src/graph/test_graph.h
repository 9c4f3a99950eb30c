// Test helpers: graphs from 1-based edge lists, and the store's invariants.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graph/vertex.h"

using EdgeList = std::vector<std::pair<uint32_t, uint32_t>>;

/// n vertices and the arcs in the given order.
Vertex::VertexList make_graph(uint32_t n, const EdgeList& arcs);

/// The ids of the vertices in a list, in order.
std::vector<int> ids(const Vertex::VertexList& vertices);
std::vector<int> ids(const std::vector<Vertex*>& vertices);

/// Empty when the store is consistent: degrees equal list lengths, and every
/// successor entry is matched by a predecessor entry. `exact` also asks every
/// predecessor entry to be matched (true until a contraction has run).
std::string invariant_violations(const Vertex::VertexList& list, bool exact = true);

/// The vertex's expression text as a plain string.
std::string label_text(const Vertex& v);

/// Numbers the graph as a run does (resets topological_sort first).
void number(Vertex::VertexList& list);

// Test helpers: graphs from 1-based edge lists, and the store's invariants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decomposition/member_list.h"
#include "graph/vertex.h"
#include "testkit/graph_input.h"
#include "traversal/post_order.h"

/// n vertices and the arcs in the given order.
Vertex::VertexList make_graph(uint32_t n, const EdgeList& arcs);

/// The ids of the vertices in a list, in order.
std::vector<int> ids(const Vertex::VertexList& vertices);
std::vector<int> ids(const std::vector<Vertex*>& vertices);
std::vector<int> ids(const SuccessorList& vertices);
std::vector<int> ids(const PredecessorList& vertices);
/// The same ids in ascending order: for predecessor lists, whose order a
/// contraction does not keep.
std::vector<int> sorted_ids(const PredecessorList& vertices);
std::vector<int> ids(const MemberList& vertices);

/// Empty when the store is consistent: degrees equal list lengths, and every
/// successor entry is matched by a predecessor entry. `exact` also asks every
/// predecessor entry to be matched (true until a contraction has run).
std::string invariant_violations(const Vertex::VertexList& list, bool exact = true);

/// The vertex's expression text as a plain string.
std::string label_text(const Vertex& v);

/// Replaces the vertex's expression text.
void set_label(Vertex& v, std::string_view text);

/// The vertex numbered `id` (1-based) of a vertex list.
Vertex& vertex_at(const Vertex::VertexList& list, int id);

/// Every vertex's post_number, in vertex-list order.
std::vector<int> post_numbers(const Vertex::VertexList& list);

/// print_adjacency_list as a string: a snapshot of every neighbour list.
std::string adjacency_listing(const Vertex::VertexList& list);

/// Numbers the graph as a run does (resets topological_sort first).
void number(Vertex::VertexList& list);

/// Fixture base for tests that build a graph in `graph`: topological_sort is
/// empty on entry and on exit, and the graph is released at
/// the end so that the leak checker stays meaningful.
template <typename Base = testing::Test>
class GraphFixture : public Base {
 protected:
  void SetUp() override {
    topological_sort.clear();
    reset_text_store();
  }
  void TearDown() override {
    topological_sort.clear();
    free_vertex_list(graph);
  }

  Vertex::VertexList graph;
};

// Unit tests of the adjacency listing, compared byte for byte.
#include "graph/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/test_graph.h"

namespace {

using Listing = GraphFixture<>;

// Vertex 3 is reached from 1 and 2, so it lists both as predecessors; the blank after each number
// stays even at the line's end.
TEST_F(Listing, AdjacencyListShowsBothDirectionsThreeLinesAVertex) {
  graph = make_graph(3, {{1, 2}, {1, 3}, {2, 3}});
  EXPECT_EQ(adjacency_listing(graph),
            "Vértice 1:\n"
            "Arcos de saída: 2 3 \n"
            "Arcos de entrada: \n"
            "Vértice 2:\n"
            "Arcos de saída: 3 \n"
            "Arcos de entrada: 1 \n"
            "Vértice 3:\n"
            "Arcos de saída: \n"
            "Arcos de entrada: 1 2 \n");
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(Listing, AdjacencyListIsUtf8) {
  graph = make_graph(1, {});
  // The literal is split after \xAD because a hex escape takes in every hex digit that follows,
  // and both letters of "da" are hex digits.
  EXPECT_EQ(adjacency_listing(graph),
            "V\xC3\xA9rtice 1:\n"
            "Arcos de sa\xC3\xAD"
            "da: \n"
            "Arcos de entrada: \n");
}

// Each parallel arc has its own entry at both ends, so the number repeats on both sides.
TEST_F(Listing, AdjacencyListRepeatsParallelArcs) {
  graph = make_graph(2, {{1, 2}, {1, 2}});
  EXPECT_EQ(adjacency_listing(graph),
            "Vértice 1:\n"
            "Arcos de saída: 2 2 \n"
            "Arcos de entrada: \n"
            "Vértice 2:\n"
            "Arcos de saída: \n"
            "Arcos de entrada: 1 1 \n");
}

// With no vertices the loop body never runs.
TEST_F(Listing, EmptyVertexListPrintsNothing) { EXPECT_EQ(adjacency_listing(graph), ""); }

TEST_F(Listing, DetachedVertexKeepsItsHeading) {
  graph = make_graph(3, {{1, 2}, {2, 3}});
  // Index 1 holds vertex 2, the middle of the chain, so both arcs go and all lists print empty.
  delete_vertex(graph, graph[1]);
  EXPECT_EQ(adjacency_listing(graph),
            "Vértice 1:\n"
            "Arcos de saída: \n"
            "Arcos de entrada: \n"
            "Vértice 2:\n"
            "Arcos de saída: \n"
            "Arcos de entrada: \n"
            "Vértice 3:\n"
            "Arcos de saída: \n"
            "Arcos de entrada: \n");
  EXPECT_EQ(invariant_violations(graph), "");
}

}  // namespace

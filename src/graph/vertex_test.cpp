// Unit tests of the vertex record and the vertex-list operations.
#include "graph/vertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "testkit/test_graph.h"

namespace {

using VertexStore = GraphFixture<>;

TEST_F(VertexStore, CreateZeroVerticesGivesAnEmptyList) {
  graph = create_vertex_list(0);
  EXPECT_TRUE(graph.empty());
}

TEST_F(VertexStore, CreatedVerticesAreNumberedAndPlain) {
  graph = create_vertex_list(3);
  ASSERT_EQ(ids(graph), (std::vector<int>{1, 2, 3}));
  for (const auto& v : graph) {
    SCOPED_TRACE(v->id);
    EXPECT_EQ(label_text(*v), "1");
    // A plain handle becomes a shared reference through the list.
    EXPECT_EQ(shared_reference(graph, v.get()), v);
  }
}

TEST_F(VertexStore, ParallelArcIsStoredTwiceAndRemovedOnceFromOneEnd) {
  graph = make_graph(2, {{1, 2}, {1, 2}});
  Vertex& one = vertex_at(graph, 1);
  Vertex& two = vertex_at(graph, 2);
  EXPECT_EQ(ids(one.out_neighbors), (std::vector<int>{2, 2}));
  EXPECT_EQ(one.out_degree, 2u);
  EXPECT_EQ(ids(two.in_neighbors), (std::vector<int>{1, 1}));
  EXPECT_EQ(two.in_degree, 2);
  EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");

  one.remove_out_neighbor(graph[1]);
  EXPECT_EQ(ids(one.out_neighbors), (std::vector<int>{2}));
  EXPECT_EQ(one.out_degree, 1u);
  // Only one end was edited: the predecessor side still has both entries.
  EXPECT_EQ(ids(two.in_neighbors), (std::vector<int>{1, 1}));
  EXPECT_EQ(two.in_degree, 2);
  EXPECT_EQ(invariant_violations(graph, /*exact=*/false), "");
}

TEST_F(VertexStore, SelfArcIsItsOwnSuccessorAndPredecessorUntilDeleted) {
  graph = make_graph(1, {{1, 1}});
  Vertex& one = vertex_at(graph, 1);
  EXPECT_EQ(ids(one.out_neighbors), (std::vector<int>{1}));
  EXPECT_EQ(ids(one.in_neighbors), (std::vector<int>{1}));
  EXPECT_EQ(one.out_degree, 1u);
  EXPECT_EQ(one.in_degree, 1);

  delete_vertex(graph, graph[0]);
  EXPECT_TRUE(one.out_neighbors.empty());
  EXPECT_TRUE(one.in_neighbors.empty());
  EXPECT_EQ(one.out_degree, 0u);
  EXPECT_EQ(one.in_degree, 0);
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(VertexStore, RemovingAnAbsentNeighbourChangesNothing) {
  graph = make_graph(3, {{1, 2}, {2, 3}});
  Vertex& two = vertex_at(graph, 2);
  two.remove_in_neighbor(graph[2]);   // 3 is a successor, not a predecessor
  two.remove_out_neighbor(graph[0]);  // 1 is a predecessor, not a successor
  EXPECT_EQ(ids(two.in_neighbors), (std::vector<int>{1}));
  EXPECT_EQ(two.in_degree, 1);
  EXPECT_EQ(ids(two.out_neighbors), (std::vector<int>{3}));
  EXPECT_EQ(two.out_degree, 1u);
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(VertexStore, DeleteVertexRemovesEveryParallelEntryAndKeepsTheRecord) {
  graph = make_graph(4, {{1, 3}, {2, 3}, {4, 3}, {2, 3}});
  Vertex& two = vertex_at(graph, 2);
  Vertex& three = vertex_at(graph, 3);
  ASSERT_EQ(ids(three.in_neighbors), (std::vector<int>{1, 2, 4, 2}));
  two.post_number = 7;
  two.contract_mark = 1;

  delete_vertex(graph, graph[1]);
  EXPECT_EQ(ids(three.in_neighbors), (std::vector<int>{1, 4}));
  EXPECT_EQ(three.in_degree, 2);
  EXPECT_TRUE(two.out_neighbors.empty());
  EXPECT_TRUE(two.in_neighbors.empty());
  EXPECT_EQ(ids(graph), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(&vertex_at(graph, 2), &two);
  EXPECT_EQ(label_text(two), "1");
  EXPECT_EQ(two.id, 2);
  EXPECT_EQ(two.post_number, 7);
  EXPECT_EQ(two.contract_mark, 1);
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(VertexStore, DeleteVertexDetachesSuccessorsAndPredecessors) {
  graph = make_graph(4, {{1, 2}, {2, 3}, {2, 4}});
  delete_vertex(graph, graph[1]);
  for (int id : {1, 2, 3, 4}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(vertex_at(graph, id).out_neighbors.empty());
    EXPECT_TRUE(vertex_at(graph, id).in_neighbors.empty());
  }
  EXPECT_EQ(vertex_at(graph, 1).out_degree, 0u);
  EXPECT_EQ(vertex_at(graph, 3).in_degree, 0);
  EXPECT_EQ(vertex_at(graph, 4).in_degree, 0);
  // The predecessor's successor list gives back its spare room.
  EXPECT_EQ(vertex_at(graph, 1).out_neighbors.capacity(), 0u);
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(VertexStore, FirstSuccessorIsTheFrontOrNone) {
  graph = make_graph(4, {{1, 3}, {1, 2}});
  Vertex& one = vertex_at(graph, 1);
  Vertex& two = vertex_at(graph, 2);
  Vertex& three = vertex_at(graph, 3);
  const long references_to_three = graph[2].use_count();

  EXPECT_EQ(first_successor(one), &three);
  EXPECT_EQ(graph[2].use_count(), references_to_three);  // a plain handle only
  EXPECT_EQ(first_successor(two), nullptr);
  EXPECT_TRUE(is_same_vertex(first_successor(one), &three));
  EXPECT_FALSE(is_same_vertex(first_successor(one), &two));
}

TEST_F(VertexStore, NoneIsIdenticalToNothing) {
  graph = make_graph(3, {{1, 2}});
  const Vertex* none_of_two = first_successor(vertex_at(graph, 2));
  const Vertex* none_of_three = first_successor(vertex_at(graph, 3));
  ASSERT_EQ(none_of_two, nullptr);
  ASSERT_EQ(none_of_three, nullptr);
  EXPECT_FALSE(is_same_vertex(none_of_two, &vertex_at(graph, 2)));
  EXPECT_FALSE(is_same_vertex(&vertex_at(graph, 2), none_of_two));
  EXPECT_FALSE(is_same_vertex(none_of_two, none_of_three));
  EXPECT_TRUE(is_same_vertex(&vertex_at(graph, 2), &vertex_at(graph, 2)));
}

TEST_F(VertexStore, FreeVertexListBreaksCyclesAndKeepsDegrees) {
  graph = make_graph(3, {{1, 2}, {1, 3}, {3, 1}});
  const std::shared_ptr<Vertex> kept = graph[0];
  const std::weak_ptr<Vertex> two = graph[1];
  const std::weak_ptr<Vertex> three = graph[2];

  free_vertex_list(graph);
  EXPECT_TRUE(graph.empty());
  EXPECT_TRUE(kept->out_neighbors.empty());
  EXPECT_TRUE(kept->in_neighbors.empty());
  EXPECT_EQ(kept->out_degree, 2u);
  EXPECT_EQ(kept->in_degree, 1);
  // Nothing but the list held them once the arcs were gone.
  EXPECT_TRUE(two.expired());
  EXPECT_TRUE(three.expired());
}

std::vector<Arc> flat_arcs(const EdgeList& arcs) {
  std::vector<Arc> flat;
  for (const auto& [u, v] : arcs)
    flat.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  return flat;
}

// Arcs added all at once land as if added one by one, whether they come in
// program order or scattered, onto lists that hold arcs already: parallel
// arcs, a self arc, and lists that outgrow the record on both ends.
TEST_F(VertexStore, ArcsAddedAtOnceLandAsOneByOne) {
  const EdgeList kPresent = {{1, 2}, {9, 2}};
  const std::vector<std::pair<const char*, EdgeList>> kCases = {
      {"in program order",
       {{1, 2}, {1, 3}, {1, 2}, {2, 2}, {2, 4}, {3, 2}, {4, 2}, {4, 5}, {5, 1}, {6, 2}}},
      {"scattered",
       {{1, 20}, {12, 2}, {30, 2}, {2, 2}, {20, 12}, {38, 1}, {1, 20}, {25, 30}, {9, 38}, {2, 9}}},
  };
  for (const auto& [name, arcs] : kCases) {
    SCOPED_TRACE(name);
    EdgeList all = kPresent;
    all.insert(all.end(), arcs.begin(), arcs.end());
    Vertex::VertexList one_by_one = make_graph(40, all);

    graph = make_graph(40, kPresent);
    add_edges(graph, flat_arcs(arcs));
    EXPECT_EQ(adjacency_listing(graph), adjacency_listing(one_by_one));
    EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
    free_vertex_list(one_by_one);
    free_vertex_list(graph);
  }
}

// A long list keeps an erased entry's place as a hole until it is compacted:
// arcs added at once must land after it, as add_edge's do.
TEST_F(VertexStore, ArcsAddedAtOnceLandBeyondHoles) {
  EdgeList into_last;
  for (uint32_t u = 1; u <= 40; ++u) into_last.push_back({u, 41});
  const EdgeList from_extra = {{42, 1}, {42, 2}, {42, 3}, {42, 4}};
  Vertex::VertexList one_by_one = make_graph(42, into_last);
  for (const auto& [u, v] : from_extra) add_edge(one_by_one, u, v);
  graph = create_vertex_list(42);
  add_edges(graph, flat_arcs(into_last));  // room for exactly 40 predecessors
  add_edges(graph, flat_arcs(from_extra));
  for (Vertex::VertexList* g : {&graph, &one_by_one}) {
    // Holes at the front of 41's predecessors and further in.
    for (const size_t u : {size_t{0}, size_t{9}}) {
      (*g)[u]->remove_out_neighbor((*g)[40]);
      vertex_at(*g, 41).remove_in_neighbor((*g)[u]);
    }
  }
  add_edges(graph, flat_arcs({{2, 41}}));
  add_edge(one_by_one, 2, 41);
  EXPECT_EQ(adjacency_listing(graph), adjacency_listing(one_by_one));
  EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
  free_vertex_list(one_by_one);
}

// A process that makes graph after graph (a fuzzer, a test run) must not grow
// with each: the next graph's records take the memory of released ones.
TEST_F(VertexStore, ReleasedRecordsAreTakenByTheNextGraph) {
  graph = make_graph(3, {{1, 2}, {2, 3}});
  std::vector<const Vertex*> before;
  for (const auto& v : graph) before.push_back(v.get());
  free_vertex_list(graph);

  graph = create_vertex_list(3);
  std::vector<const Vertex*> after;
  for (const auto& v : graph) after.push_back(v.get());
  EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin()));
  for (const auto& v : graph) EXPECT_EQ(label_text(*v), "1") << "a taken record starts afresh";
  EXPECT_EQ(invariant_violations(graph), "");
}

}  // namespace

// Unit tests of the store's two lists, against a plain model of the same operations.
#include "graph/neighbor_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graph/vertex.h"
#include "testkit/test_graph.h"

namespace {

// Every operation as the vertex-list operations define it, on plain vectors
// of vertex numbers: each removal a search from the front, a detached vertex
// taken apart successors first, from the back, then predecessors.
class Model {
 public:
  explicit Model(int n) : out_(static_cast<size_t>(n) + 1), in_(static_cast<size_t>(n) + 1) {}

  void add_edge(int u, int v) {
    out(u).push_back(v);
    in(v).push_back(u);
  }
  void remove_out_neighbor(int u, int w) { erase_first(out(u), w); }
  void remove_in_neighbor(int u, int w) { erase_first(in(u), w); }
  void delete_vertex(int x) {
    while (!out(x).empty()) {
      const int w = out(x).back();
      erase_first(in(w), x);
      erase_first(out(x), w);
    }
    while (!in(x).empty()) {
      const int w = in(x).back();
      erase_first(out(w), x);
      erase_first(in(x), w);
    }
  }
  // The contraction: last's successors saved, the taken vertices detached,
  // first's successors replaced by the saved ones, first appended to theirs.
  void fold_successors(const std::vector<int>& taken, int first, int last) {
    const std::vector<int> saved = out(last);
    for (const int x : taken) delete_vertex(x);
    out(first) = saved;
    for (const int p : saved) in(p).push_back(first);
  }

  const std::vector<int>& successors(int v) const { return out(v); }
  std::vector<int> sorted_predecessors(int v) const {
    std::vector<int> sorted = in(v);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

 private:
  std::vector<int>& out(int v) { return out_[static_cast<size_t>(v)]; }
  std::vector<int>& in(int v) { return in_[static_cast<size_t>(v)]; }
  const std::vector<int>& out(int v) const { return out_[static_cast<size_t>(v)]; }
  const std::vector<int>& in(int v) const { return in_[static_cast<size_t>(v)]; }
  static void erase_first(std::vector<int>& list, int v) {
    if (auto it = std::find(list.begin(), list.end(), v); it != list.end()) list.erase(it);
  }
  std::vector<std::vector<int>> out_, in_;
};

using NeighborLists = GraphFixture<>;

// Successor lists in order, predecessor lists as multisets (a contraction
// hands a list over with its predecessor entries where they are), degrees
// equal to the lengths.
void expect_same(const Vertex::VertexList& graph, const Model& model, const std::string& step) {
  for (const auto& v : graph) {
    SCOPED_TRACE(step + ", vertex " + std::to_string(v->id));
    ASSERT_EQ(ids(v->out_neighbors), model.successors(v->id));
    ASSERT_EQ(sorted_ids(v->in_neighbors), model.sorted_predecessors(v->id));
    ASSERT_EQ(v->out_degree, v->out_neighbors.size());
    ASSERT_EQ(static_cast<size_t>(v->in_degree), v->in_neighbors.size());
  }
}

// Random edits on a few vertices, so that parallel arcs, self-arcs, long
// lists with many holes, lists handed on again and again, and arcs left
// without their other end all come up.
TEST_F(NeighborLists, AgreeWithAPlainModelUnderRandomEdits) {
  constexpr int kVertices = 7;
  std::mt19937 random(20261221);
  const auto any = [&random] { return static_cast<int>(random() % kVertices) + 1; };
  for (int round = 0; round < 300; ++round) {
    graph = create_vertex_list(kVertices);
    Model model(kVertices);
    for (int step = 0; step < 60; ++step) {
      const std::string where = "round " + std::to_string(round) + ", step " + std::to_string(step);
      const int u = any(), v = any();
      switch (random() % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
          add_edge(graph, static_cast<uint32_t>(u), static_cast<uint32_t>(v));
          model.add_edge(u, v);
          break;
        case 4:
          vertex_at(graph, u).remove_out_neighbor(graph[static_cast<size_t>(v) - 1]);
          model.remove_out_neighbor(u, v);
          break;
        case 5:
          if (round % 3 != 0) break;  // most rounds keep every arc matched, as runs do
          vertex_at(graph, u).remove_in_neighbor(graph[static_cast<size_t>(v) - 1]);
          model.remove_in_neighbor(u, v);
          break;
        case 6:
          delete_vertex(graph, graph[static_cast<size_t>(u) - 1]);
          model.delete_vertex(u);
          break;
        default: {
          // first = u, last = v; some other vertices taken along, last
          // taken unless it is marked as a walk leaves it.
          std::vector<Vertex*> taken;
          std::vector<int> taken_ids;
          const bool last_among_taken = random() % 5 != 0;
          if (last_among_taken) {
            taken.push_back(&vertex_at(graph, v));
            taken_ids.push_back(v);
          }
          for (int w = 1; w <= kVertices; ++w) {
            if (w == v || random() % 4 != 0) continue;
            taken.push_back(&vertex_at(graph, w));
            taken_ids.push_back(w);
          }
          fold_successors(taken, vertex_at(graph, u), vertex_at(graph, v), last_among_taken);
          model.fold_successors(taken_ids, u, v);
          break;
        }
      }
      expect_same(graph, model, where);
      // A bare remove_in_neighbor leaves an arc with one end, as it may.
      if (round % 3 == 0) continue;
      ASSERT_EQ(invariant_violations(graph, /*exact=*/false), "") << where;
    }
    free_vertex_list(graph);
  }
}

// A list that loses many entries keeps reads cheap by compacting itself, and
// positions known at the other ends follow the moves.
TEST_F(NeighborLists, LongListsCompactAndKeepBothEndsInStep) {
  constexpr int kSinks = 200;
  EdgeList arcs;
  for (int w = 2; w <= kSinks + 1; ++w) arcs.emplace_back(1, w);
  graph = make_graph(kSinks + 1, arcs);
  std::vector<int> expected;
  for (int w = 2; w <= kSinks + 1; ++w) {
    if (w % 3 == 0) {
      delete_vertex(graph, graph[static_cast<size_t>(w) - 1]);
    } else {
      expected.push_back(w);
    }
  }
  const SuccessorList& out = vertex_at(graph, 1).out_neighbors;
  EXPECT_EQ(ids(out), expected);
  // Holes never outnumber the entries between the front and the end.
  EXPECT_LE(out.end_position() - out.first_position(), 2 * out.size());
  EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
  // Each remaining arc is still removed from both ends by its target's deletion.
  for (const int w : expected) delete_vertex(graph, graph[static_cast<size_t>(w) - 1]);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
}

// A bookmark stays on its entry, slides to the next live one when that entry
// goes, and follows the entries through compaction and hand-over.
TEST_F(NeighborLists, BookmarkKeepsItsPlaceThroughHolesCompactionAndHandOver) {
  constexpr int kSinks = 40;
  EdgeList arcs{{1, 2}};
  for (int w = 3; w <= kSinks + 2; ++w) arcs.emplace_back(2, w);
  graph = make_graph(kSinks + 2, arcs);
  SuccessorList& out = vertex_at(graph, 2).out_neighbors;
  const auto bookmarked = [&out] { return out.vertex_at(out.bookmark())->id; };
  EXPECT_EQ(out.bookmark(), out.end_position()) << "not set";
  out.set_bookmark(out.position_of(10));  // vertex 13
  EXPECT_EQ(bookmarked(), 13);
  delete_vertex(graph, graph[12]);  // its entry becomes a hole
  EXPECT_EQ(bookmarked(), 14);
  // Enough holes for a compaction, before and after the bookmark.
  for (int w = 3; w <= kSinks + 2; ++w) {
    if (w != 14 && w != 30 && w % 4 != 0) delete_vertex(graph, graph[static_cast<size_t>(w) - 1]);
  }
  EXPECT_LT(out.end_position(), static_cast<uint32_t>(kSinks)) << "compacted";
  EXPECT_EQ(bookmarked(), 14);
  // Handed to vertex 1 whole, as a sequence's contraction does.
  fold_sole_successor(vertex_at(graph, 1), vertex_at(graph, 2));
  SuccessorList& handed = vertex_at(graph, 1).out_neighbors;
  EXPECT_EQ(handed.vertex_at(handed.bookmark())->id, 14);
  // The last entries after it go: none is left to stand for it.
  for (const int w : ids(handed)) {
    if (w >= 14) delete_vertex(graph, graph[static_cast<size_t>(w) - 1]);
  }
  EXPECT_EQ(handed.bookmark(), handed.end_position());
  EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
}

// Sorting moves entries that the other ends know: short lists, lists of
// many distinct targets and lists of parallel arcs to a few targets (sorted
// by their groups) all end ordered by the key, with every predecessor entry
// still knowing where its successor entry lies, so that erasing from either
// end afterwards keeps both in step.
TEST_F(NeighborLists, SortingKeepsBothEndsInStep) {
  struct Case {
    const char* name;
    int targets;
    int arcs;  // from vertex 1, cycling through the targets from the last
  };
  const Case cases[] = {{"short", 3, 5}, {"distinct", 300, 300}, {"parallel", 4, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    free_vertex_list(graph);
    EdgeList arcs;
    for (int i = 0; i < c.arcs; ++i) arcs.emplace_back(1, c.targets + 1 - i % c.targets);
    graph = make_graph(static_cast<uint32_t>(c.targets) + 1, arcs);
    SuccessorList& out = vertex_at(graph, 1).out_neighbors;
    out.sort([](const Vertex* a, const Vertex* b) { return a->id < b->id; });
    std::vector<int> expected;
    for (int t = 2; t <= c.targets + 1; ++t) {
      for (int i = 0; i < c.arcs; ++i)
        if (c.targets + 1 - i % c.targets == t) expected.push_back(t);
    }
    EXPECT_EQ(ids(out), expected);
    EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
    // Taking every other target away erases entries found through the
    // positions the sort left at the predecessor ends.
    for (int t = 2; t <= c.targets + 1; t += 2)
      delete_vertex(graph, graph[static_cast<size_t>(t) - 1]);
    EXPECT_EQ(invariant_violations(graph, /*exact=*/true), "");
    EXPECT_EQ(out.size(), static_cast<size_t>(c.arcs) -
                              static_cast<size_t>(std::count_if(expected.begin(), expected.end(),
                                                                [](int t) { return t % 2 == 0; })));
  }
}

}  // namespace

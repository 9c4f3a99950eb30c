// Unit tests of the finishing-order traversal and its root rule.
#include "traversal/post_order.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "testkit/test_graph.h"
#include "traversal/stack.h"

namespace {

// One graph and what numbering it from all roots must give. The two expectations are inverse
// views: finishing_order {3, 1, 2} means vertex 3 has number 1, so post_numbers is {2, 3, 1}.
struct OrderCase {
  const char* name;
  uint32_t n;
  EdgeList arcs;
  std::vector<int> finishing_order;  // ids in topological_sort
  std::vector<int> post_numbers;     // per vertex 1..n; 0 for never finished
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class FinishingOrder : public GraphFixture<testing::TestWithParam<OrderCase>> {};

TEST_P(FinishingOrder, FromEveryRootInVertexOrder) {
  const OrderCase& c = GetParam();
  graph = make_graph(c.n, c.arcs);
  // n slots suffice because a vertex is marked when pushed and so enters the stack once. With
  // fewer, push would drop vertices and the pops would no longer match.
  Stack stack(c.n);
  post_order_from_roots(graph, stack);

  EXPECT_EQ(ids(topological_sort), c.finishing_order);
  EXPECT_EQ(post_numbers(graph), c.post_numbers);
  std::vector<VisitState> states, expected_states;
  for (size_t i = 0; i < graph.size(); ++i) {
    states.push_back(graph[i]->state);
    // Also rules out kOnPath: no vertex may be left half visited.
    expected_states.push_back(c.post_numbers[i] != 0 ? VisitState::kFinished
                                                     : VisitState::kUnvisited);
  }
  EXPECT_EQ(states, expected_states);
  EXPECT_EQ(stack.top, 0u);
  EXPECT_EQ(invariant_violations(graph), "");
}

// In LoopBodyBeforeExit the path grows to 1, 2, 3; vertex 3 skips 2 and finishes as number 1. The
// scan of 2 resumes at 4, which gets 2, then 2 gets 3 and 1 gets 4. A self arc makes a vertex its
// own predecessor, hence no root.
INSTANTIATE_TEST_SUITE_P(
    PostOrder, FinishingOrder,
    testing::Values(
        // Vertex 1 meets 3 again as its second successor, already finished.
        OrderCase{"SinksFinishFirst", 3, {{1, 2}, {1, 3}, {2, 3}}, {3, 2, 1}, {3, 2, 1}},
        // At 3 the successor 2 is still on the path and is skipped.
        OrderCase{"BackArcIsSkipped", 3, {{1, 2}, {2, 3}, {3, 2}}, {3, 2, 1}, {3, 2, 1}},
        OrderCase{
            "LoopBodyBeforeExit", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}}, {3, 4, 2, 1}, {4, 3, 1, 2}},
        OrderCase{"RootsInAscendingOrder", 3, {{1, 3}, {2, 3}}, {3, 1, 2}, {2, 3, 1}},
        OrderCase{"IsolatedVerticesAreRoots", 2, {}, {1, 2}, {1, 2}},
        OrderCase{"CycleWithoutRootIsNeverVisited", 2, {{1, 2}, {2, 1}}, {}, {0, 0}},
        OrderCase{
            "UnreachableCycleStaysUnnumbered", 4, {{1, 2}, {3, 4}, {4, 3}}, {2, 1}, {2, 1, 0, 0}},
        OrderCase{"SelfArcIsNoRoot", 3, {{1, 2}, {3, 3}}, {2, 1}, {2, 1, 0}},
        OrderCase{"ParallelArcFinishesOnce", 2, {{1, 2}, {1, 2}}, {2, 1}, {2, 1}}),
    [](const testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

using PostOrder = GraphFixture<>;

TEST_F(PostOrder, SingleCallVisitsOnlyWhatItReaches) {
  graph = make_graph(4, {{1, 2}, {2, 3}, {3, 2}, {4, 2}});
  Stack stack(4);
  post_order(graph, graph[1], stack);  // from vertex 2, which is no root
  EXPECT_EQ(ids(topological_sort), (std::vector<int>{3, 2}));
  // Vertices 1 and 4 only lead into 2, so no arc followed from 2 reaches them and they keep 0.
  EXPECT_EQ(post_numbers(graph), (std::vector<int>{0, 2, 1, 0}));
  EXPECT_EQ(vertex_at(graph, 1).state, VisitState::kUnvisited);
  EXPECT_EQ(vertex_at(graph, 4).state, VisitState::kUnvisited);
  EXPECT_EQ(stack.top, 0u);
}

// The traversal keeps its own stack: a path as long as the vertex limit must
// not exhaust a modest call stack.
constexpr uint32_t kLongestPath = 65535;

// Bundles both arguments because a pthread start routine takes a single pointer. It owns neither;
// both must outlive the thread.
struct PathRun {
  Vertex::VertexList* graph;
  Stack* stack;
};

// Results land in topological_sort, an ordinary global rather than a thread-local, so the joining
// thread can read them.
void* traverse(void* arg) {
  auto* run = static_cast<PathRun*>(arg);
  post_order_from_roots(*run->graph, *run->stack);
  return nullptr;
}

TEST_F(PostOrder, LongestPathIsNumberedWithoutDeepRecursion) {
  EdgeList arcs;
  for (uint32_t u = 1; u < kLongestPath; ++u) arcs.push_back({u, u + 1});
  graph = make_graph(kLongestPath, arcs);
  topological_sort.reserve(kLongestPath);
  // All 65535 vertices are on the path at once, so this capacity is filled exactly.
  Stack stack(kLongestPath);

  // 1 MiB is far too little for one call frame per vertex.
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // About 16 bytes of call stack per vertex.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 1u << 20), 0);
  PathRun run{&graph, &stack};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, traverse, &run), 0);
  // Joining before any check makes the thread's writes visible here and ends its use of run.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attr);

  std::vector<int> expected_order, expected_numbers;
  for (int id = static_cast<int>(kLongestPath); id >= 1; --id) expected_order.push_back(id);
  for (int id = 1; id <= static_cast<int>(kLongestPath); ++id) {
    // Vertex 65535, the sink, gets 1 and vertex 1 gets 65535, the largest value the uint16_t cast
    // in finish preserves.
    expected_numbers.push_back(static_cast<int>(kLongestPath) + 1 - id);
  }
  EXPECT_EQ(ids(topological_sort), expected_order);
  EXPECT_EQ(post_numbers(graph), expected_numbers);
  EXPECT_EQ(stack.top, 0u);
}

}  // namespace

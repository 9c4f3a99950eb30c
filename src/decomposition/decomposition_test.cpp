// Unit tests of the decomposition pass, its expression texts and their order.
#include "decomposition/decomposition.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "decomposition/contraction.h"
#include "decomposition/prime_classifier.h"
#include "testkit/test_graph.h"

namespace {

using Decomposition = GraphFixture<>;

// A statement, an if-then-else, a statement, a pre-tested loop.
const EdgeList kNested = {{1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}, {6, 7}, {7, 6}, {6, 8}};
const char* const kNestedText = "1(21(6(1)(1)(1(21(4(1)(1))))))";

TEST_F(Decomposition, NestedTraceWritesEachLabelAtItsPosition) {
  graph = make_graph(8, kNested);
  number(graph);
  ASSERT_EQ(ids(topological_sort), (std::vector<int>{7, 8, 6, 5, 3, 4, 2, 1}));

  EXPECT_EQ(to_string(DjikstraIsomorphism(graph)), kNestedText);
  std::vector<std::string> labels;
  for (const auto& v : graph) labels.push_back(label_text(*v));
  EXPECT_EQ(labels,
            (std::vector<std::string>{kNestedText,                   // 1: sequence into 2
                                      "1(6(1)(1)(1(21(4(1)(1)))))",  // 2: if-then-else, join 5
                                      "1", "1",                      // 3, 4: branches
                                      "1(21(4(1)(1)))",              // 5: sequence into 6
                                      "1(4(1)(1))",                  // 6: loop, body 7, exit 8
                                      "1", "1"}));
  // The finishing order and numbers survive the pass.
  EXPECT_EQ(ids(topological_sort), (std::vector<int>{7, 8, 6, 5, 3, 4, 2, 1}));
  EXPECT_EQ(post_numbers(graph), (std::vector<int>{8, 7, 5, 6, 4, 3, 1, 2}));
  // Everything is folded into 1, which ends without successors.
  EXPECT_TRUE(vertex_at(graph, 1).out_neighbors.empty());
  EXPECT_EQ(invariant_violations(graph, /*exact=*/false), "");
}

// The same graph stepped by hand, classifying and contracting at each
// position: the structures the pass sees follow from the contractions alone.
// The labels play no part here, since the only two-branch structure has
// branches that are both plain.
TEST_F(Decomposition, NestedTraceClassifiesEachPosition) {
  graph = make_graph(8, kNested);
  number(graph);
  std::vector<std::pair<char, std::vector<int>>> seen;
  std::vector<std::vector<int>> successors_after;
  for (const auto& v : topological_sort) {
    const PrimeMatch match = whichPrimeSubgraph(v.get());
    seen.emplace_back(match.first, ids(match.second));
    if (match.first != '0') {
      Vertex::VertexList members;
      for (Vertex* m : match.second) members.push_back(shared_reference(graph, m));
      contractGraph(members, match.first);
    }
    successors_after.push_back(ids(v->out_neighbors));
  }
  using Seen = std::vector<std::pair<char, std::vector<int>>>;
  EXPECT_EQ(seen, (Seen{{'0', {}},
                        {'0', {}},
                        {'f', {6, 7, 8}},
                        {'b', {5, 6}},
                        {'0', {}},
                        {'0', {}},
                        {'d', {2, 3, 4, 5}},
                        {'b', {1, 2}}}));
  EXPECT_EQ(successors_after, (std::vector<std::vector<int>>{{6}, {}, {}, {}, {5}, {5}, {}, {}}));
  EXPECT_EQ(invariant_violations(graph, /*exact=*/false), "");
}

struct PassCase {
  const char* name;
  uint32_t n;
  EdgeList arcs;
  std::vector<std::pair<int, std::string>> labels;  // id and label after the pass
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class DecompositionPass : public GraphFixture<testing::TestWithParam<PassCase>> {};

TEST_P(DecompositionPass, WritesLabelsAndReturnsVertexOnes) {
  const PassCase& c = GetParam();
  graph = make_graph(c.n, c.arcs);
  number(graph);
  const std::vector<int> order = ids(topological_sort);
  const std::vector<int> numbers = post_numbers(graph);

  const std::string result = to_string(DjikstraIsomorphism(graph));
  EXPECT_EQ(result, label_text(vertex_at(graph, 1)));
  std::vector<std::pair<int, std::string>> labels;
  for (const auto& entry : c.labels) {
    labels.emplace_back(entry.first, label_text(vertex_at(graph, entry.first)));
  }
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(ids(topological_sort), order);
  EXPECT_EQ(post_numbers(graph), numbers);
  EXPECT_EQ(invariant_violations(graph, /*exact=*/false), "");
}

INSTANTIATE_TEST_SUITE_P(
    DjikstraIsomorphism, DecompositionPass,
    testing::Values(
        PassCase{"LoneVertexIsParenthesised", 1, {}, {{1, "(1)"}}},
        PassCase{"EveryIsolatedVertexIsParenthesised", 3, {}, {{1, "(1)"}, {2, "(1)"}, {3, "(1)"}}},
        PassCase{"NothingVisitedWithoutARoot", 2, {{1, 2}, {2, 1}}, {{1, "1"}, {2, "1"}}},
        // Vertex 2 receives the decomposition; vertex 1's label is returned.
        PassCase{"ResultIsVertexOnesEvenWhenItIsNoRoot", 2, {{2, 1}}, {{1, "1"}, {2, "1(21)"}}},
        PassCase{"UnreachedVerticesKeepTheirLabel",
                 4,
                 {{1, 2}, {3, 4}, {4, 3}},
                 {{1, "1(21)"}, {2, "1"}, {3, "1"}, {4, "1"}}},
        PassCase{"IfThenBodyFirst", 3, {{1, 2}, {1, 3}, {2, 3}}, {{1, "1(3(1)(1))"}}},
        // The join 3 has no successor, so the body is the second entry.
        PassCase{"IfThenJoinFirst",
                 3,
                 {{1, 3}, {1, 2}, {2, 3}},
                 {{1, "1(3(1)(1))"}, {2, "1"}, {3, "1"}}},
        PassCase{"IfThenInsideASequence",
                 5,
                 {{1, 2}, {2, 3}, {2, 5}, {3, 4}, {4, 5}},
                 {{1, "1(21(3(1(21))(1)))"}, {3, "1(21)"}}},
        PassCase{"PreTestedLoopExitFirst",
                 4,
                 {{1, 2}, {2, 4}, {2, 3}, {3, 2}},
                 {{1, "1(21(4(1)(1)))"}, {2, "1(4(1)(1))"}}},
        PassCase{"IfThenElseInsideAPreTestedLoop",
                 7,
                 {{1, 2}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {5, 6}, {6, 2}, {2, 7}},
                 {{1, "1(21(4(1(6(1)(1)(1)))(1)))"}}},
        // Branches are written in label order, whichever arc came first.
        PassCase{"IfThenElseBranchesSortedPlainFirst",
                 5,
                 {{1, 2}, {1, 3}, {2, 4}, {3, 5}, {5, 4}},
                 {{1, "1(6(1)(1(21))(1))"}}},
        PassCase{"IfThenElseBranchesSortedSequenceFirst",
                 5,
                 {{1, 3}, {1, 2}, {2, 4}, {3, 5}, {5, 4}},
                 {{1, "1(6(1)(1(21))(1))"}}},
        PassCase{"CaseBranchesSortedSequenceMiddle",
                 6,
                 {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 6}, {6, 5}, {4, 5}},
                 {{1, "1(7(1)(1)(1(21))(1))"}, {3, "1(21)"}}},
        PassCase{"CaseBranchesSortedSequenceFirst",
                 6,
                 {{1, 3}, {1, 2}, {1, 4}, {2, 5}, {3, 6}, {6, 5}, {4, 5}},
                 {{1, "1(7(1)(1)(1(21))(1))"}, {3, "1(21)"}}},
        PassCase{"CaseOfFour",
                 6,
                 {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}},
                 {{1, "1(8(1)(1)(1)(1)(1))"}}},
        PassCase{"CaseOfSixWritesTen",
                 9,
                 {{1, 2},
                  {1, 3},
                  {1, 4},
                  {1, 5},
                  {1, 6},
                  {1, 7},
                  {2, 8},
                  {3, 8},
                  {4, 8},
                  {5, 8},
                  {6, 8},
                  {7, 8},
                  {8, 9}},
                 {{1, "1(10(1)(1)(1)(1)(1)(1)(1(21)))"}, {8, "1(21)"}}},
        // Branch 3 heads a six-way case, branch 2 a sequence: by bytes the
        // case's "1(10" sorts before the sequence's "1(21".
        PassCase{"BranchesSortByBytesNotNumbers",
                 12,
                 {{1, 2},
                  {1, 3},
                  {2, 4},
                  {4, 12},
                  {3, 5},
                  {3, 6},
                  {3, 7},
                  {3, 8},
                  {3, 9},
                  {3, 10},
                  {5, 11},
                  {6, 11},
                  {7, 11},
                  {8, 11},
                  {9, 11},
                  {10, 11},
                  {11, 12}},
                 {{1, "1(6(1(10(1)(1)(1)(1)(1)(1)(1)))(1(21))(1))"},
                  {2, "1(21)"},
                  {3, "1(10(1)(1)(1)(1)(1)(1)(1))"}}},
        // A three-way decision whose branch 2 leads to branch 3: no structure,
        // no contraction, every label stays.
        PassCase{"NoStructureLeavesLabels",
                 4,
                 {{1, 2}, {1, 3}, {1, 4}, {2, 3}},
                 {{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}}},
        // The post-tested loop at 3 sweeps 5, which finishes later: at its own
        // position 5 has no arcs and is parenthesised.
        PassCase{"VertexDetachedBeforeItsPositionIsParenthesised",
                 5,
                 {{1, 2}, {2, 3}, {2, 5}, {3, 2}, {3, 4}, {5, 4}},
                 {{5, "(1)"}}}),
    [](const testing::TestParamInfo<PassCase>& row) { return std::string(row.param.name); });

TEST_F(Decomposition, NoStructureChangesNoArc) {
  graph = make_graph(4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}});
  number(graph);
  const std::string before = adjacency_listing(graph);
  EXPECT_EQ(to_string(DjikstraIsomorphism(graph)), "1");
  EXPECT_EQ(adjacency_listing(graph), before);
  EXPECT_EQ(invariant_violations(graph), "");
}

}  // namespace

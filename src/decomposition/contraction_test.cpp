// Unit tests of the contraction of a recognised structure into its first member.
#include "decomposition/contraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decomposition/prime_classifier.h"
#include "testkit/test_graph.h"

namespace {

struct VertexAfter {
  int id;
  std::vector<int> successors;
  std::vector<int> predecessors;
  int contract_mark;
};

struct Contraction {
  char code;  // what the classifier reports there
  std::vector<int> members;
};

struct ContractCase {
  const char* name;
  uint32_t n;
  EdgeList arcs;
  // Vertices at which the pass contracts, in finishing order; the ones that
  // finish in between classify '0' in these graphs.
  std::vector<int> at;
  std::vector<Contraction> contractions;
  std::vector<VertexAfter> after;
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

class ContractGraph : public GraphFixture<testing::TestWithParam<ContractCase>> {};

TEST_P(ContractGraph, DetachesTheWalkAndHandsOverTheExits) {
  const ContractCase& c = GetParam();
  ASSERT_EQ(c.at.size(), c.contractions.size());
  graph = make_graph(c.n, c.arcs);
  number(graph);
  const std::vector<int> numbers = post_numbers(graph);

  for (size_t step = 0; step < c.at.size(); ++step) {
    SCOPED_TRACE("contraction at vertex " + std::to_string(c.at[step]));
    const PrimeMatch match = whichPrimeSubgraph(&vertex_at(graph, c.at[step]));
    ASSERT_EQ(match.first, c.contractions[step].code);
    ASSERT_EQ(ids(match.second), c.contractions[step].members);
    Vertex::VertexList members;
    for (Vertex* m : match.second) members.push_back(shared_reference(graph, m));
    contractGraph(members, match.first);
    EXPECT_EQ(ids(members), c.contractions[step].members);  // left unchanged
  }

  for (const VertexAfter& want : c.after) {
    SCOPED_TRACE("vertex " + std::to_string(want.id));
    const Vertex& v = vertex_at(graph, want.id);
    EXPECT_EQ(ids(v.out_neighbors), want.successors);
    // Predecessors as a multiset: a list handed over whole leaves its
    // predecessor entries where they were, now naming the first member.
    std::vector<int> predecessors = want.predecessors;
    std::sort(predecessors.begin(), predecessors.end());
    EXPECT_EQ(sorted_ids(v.in_neighbors), predecessors);
    EXPECT_EQ(v.contract_mark, want.contract_mark);
  }
  // Only arcs and marks change: labels and numbers stay as they were.
  EXPECT_EQ(post_numbers(graph), numbers);
  for (const auto& v : graph) EXPECT_EQ(label_text(*v), "1") << "vertex " << v->id;
  EXPECT_EQ(invariant_violations(graph, /*exact=*/false), "");
}

using V = VertexAfter;

INSTANTIATE_TEST_SUITE_P(
    ContractGraph, ContractGraph,
    testing::Values(
        // 2's own number is not below itself, so only 3 is detached.
        ContractCase{"SequenceDetachesOnlyTheSuccessor",
                     3,
                     {{1, 2}, {2, 3}},
                     {2},
                     {{'b', {2, 3}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{3, {}, {}, 1}}},
        // Numbers 1..6 for 5, 4, 2, 3, 1, 6: the join 4 and both branches go;
        // 1 inherits the join's exit 5, which keeps its other predecessor 6.
        ContractCase{"IfThenElseInheritsTheJoinsExit",
                     6,
                     {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {6, 5}},
                     {1},
                     {{'d', {1, 2, 3, 4}}},
                     {V{1, {5}, {}, 0}, V{5, {}, {6, 1}, 0}, V{6, {5}, {}, 0}, V{2, {}, {}, 1},
                      V{3, {}, {}, 1}, V{4, {}, {}, 1}}},
        // The body is a second start of the walk.
        ContractCase{"PreTestedLoopDetachesBodyAndExit",
                     4,
                     {{1, 2}, {2, 3}, {3, 2}, {2, 4}},
                     {2},
                     {{'f', {2, 3, 4}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{3, {}, {}, 1}, V{4, {}, {}, 1}}},
        // The walk starts at the exit 4 only; the test 3 is reached as its
        // predecessor, the head 2 finishes after it and survives.
        ContractCase{"PostTestedLoopKeepsTheHead",
                     4,
                     {{1, 2}, {2, 3}, {3, 2}, {3, 4}},
                     {3},
                     {{'g', {2, 3, 4}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{3, {}, {}, 1}, V{4, {}, {}, 1}}},
        // The arc 3→2 comes back to 2 as a self-arc.
        ContractCase{"ArcBackToTheFirstMemberBecomesASelfArc",
                     3,
                     {{1, 2}, {2, 3}, {3, 2}},
                     {2},
                     {{'b', {2, 3}}},
                     {V{1, {2}, {}, 0}, V{2, {2}, {1, 2}, 0}, V{3, {}, {}, 1}}},
        // Both parallel arcs 3→4 pass to 2, behind the exit's other predecessor.
        ContractCase{
            "SequenceHandsOverParallelExits",
            5,
            {{1, 2}, {2, 3}, {3, 4}, {3, 4}, {5, 4}},
            {2},
            {{'b', {2, 3}}},
            {V{2, {4, 4}, {1}, 0}, V{3, {}, {}, 1}, V{4, {}, {5, 2, 2}, 0}, V{5, {4}, {}, 0}}},
        // Numbers 1..6 for 5, 3, 6, 4, 2, 1: 6 finishes before 2 and is swept
        // in as a predecessor of 3, taking the arc 1→6 with it.
        ContractCase{"PredecessorFinishingBeforeTheFirstMemberIsSwept",
                     6,
                     {{1, 6}, {1, 2}, {6, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}},
                     {2},
                     {{'d', {2, 3, 4, 5}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{6, {}, {}, 1}, V{3, {}, {}, 1},
                      V{4, {}, {}, 1}, V{5, {}, {}, 1}}},
        // Now 6 has number 5, above 2's number 4: it only loses its arc to 3.
        ContractCase{"PredecessorFinishingAfterTheFirstMemberStays",
                     6,
                     {{1, 2}, {1, 6}, {6, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}},
                     {2},
                     {{'d', {2, 3, 4, 5}}},
                     {V{1, {2, 6}, {}, 0}, V{2, {}, {1}, 0}, V{6, {}, {1}, 0}, V{3, {}, {}, 1},
                      V{4, {}, {}, 1}, V{5, {}, {}, 1}}},
        // 5 and 6 are never numbered (0 is below every number): 6 is swept
        // as a predecessor of the join, and 5 through it.
        ContractCase{"UnnumberedPredecessorsAreSwept",
                     6,
                     {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {5, 6}, {6, 5}, {6, 4}},
                     {1},
                     {{'d', {1, 2, 3, 4}}},
                     {V{1, {}, {}, 0}, V{2, {}, {}, 1}, V{3, {}, {}, 1}, V{4, {}, {}, 1},
                      V{5, {}, {}, 1}, V{6, {}, {}, 1}}},
        // 5 finishes after the test 3 but before the head 2, so the walk
        // from the exit 4 sweeps it too.
        ContractCase{"PostTestedLoopSweepsALaterVertex",
                     5,
                     {{1, 2}, {2, 3}, {2, 5}, {3, 2}, {3, 4}, {5, 4}},
                     {3},
                     {{'g', {2, 3, 4}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{3, {}, {}, 1}, V{4, {}, {}, 1},
                      V{5, {}, {}, 1}}},
        // At its own position the swept vertex is isolated; contracting it
        // alone only clears its mark.
        ContractCase{"SweptVertexContractedAloneOnlyClearsItsMark",
                     5,
                     {{1, 2}, {2, 3}, {2, 5}, {3, 2}, {3, 4}, {5, 4}},
                     {3, 5},
                     {{'g', {2, 3, 4}}, {'a', {5}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{3, {}, {}, 1}, V{4, {}, {}, 1},
                      V{5, {}, {}, 0}}},
        // The head's successor list [5] is replaced by the exit's empty one;
        // 5 still lists 2 as its predecessor.
        ContractCase{"SuccessorsAreReplacedNotMerged",
                     5,
                     {{1, 2}, {2, 3}, {2, 5}, {3, 2}, {3, 4}},
                     {3},
                     {{'g', {2, 3, 4}}},
                     {V{1, {2}, {}, 0}, V{2, {}, {1}, 0}, V{5, {}, {2}, 0}, V{3, {}, {}, 1},
                      V{4, {}, {}, 1}}},
        // The body is 2 itself: 2 is walked and loses its predecessor 1, then
        // gets back only the exit's (empty) successors and a cleared mark.
        ContractCase{"SelfLoopBodyDetachesTheFirstMember",
                     3,
                     {{1, 2}, {2, 2}, {2, 3}},
                     {2},
                     {{'f', {2, 2, 3}}},
                     {V{1, {}, {}, 0}, V{2, {}, {}, 0}, V{3, {}, {}, 1}}}),
    [](const testing::TestParamInfo<ContractCase>& row) { return std::string(row.param.name); });

}  // namespace

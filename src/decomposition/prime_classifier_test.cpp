// Unit tests of the prime classifier: the code and the member order.
#include "decomposition/prime_classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/test_graph.h"

namespace {

struct ClassifyCase {
  const char* name;
  uint32_t n;
  EdgeList arcs;
  int vertex;  // classified on the numbered graph as read
  char code;
  std::vector<int> members;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }

class PrimeClassifier : public GraphFixture<testing::TestWithParam<ClassifyCase>> {};

TEST_P(PrimeClassifier, CodeAndMemberOrder) {
  const ClassifyCase& c = GetParam();
  graph = make_graph(c.n, c.arcs);
  number(graph);
  const std::string before = adjacency_listing(graph);
  const std::vector<int> numbers = post_numbers(graph);

  const PrimeMatch match = whichPrimeSubgraph(&vertex_at(graph, c.vertex));
  EXPECT_EQ(match.first, c.code);
  EXPECT_EQ(ids(match.second), c.members);

  // Classifying changes nothing.
  EXPECT_EQ(adjacency_listing(graph), before);
  EXPECT_EQ(post_numbers(graph), numbers);
  EXPECT_EQ(invariant_violations(graph), "");

  // The pass's form gives the same code, lists nothing for '0' and only the
  // first and last member for a case, first asked and asked again: the
  // second answer may come from what the first learned of the list.
  std::vector<int> brief_members = c.members;
  if (c.code == '0') brief_members.clear();
  if (c.code == 'e') brief_members = {c.members.front(), c.members.back()};
  for (int ask = 0; ask < 2; ++ask) {
    const PrimeMatch brief =
        whichPrimeSubgraph(&vertex_at(graph, c.vertex), NoMatchMembers::kOmittedResumingScan);
    EXPECT_EQ(brief.first, c.code);
    EXPECT_EQ(ids(brief.second), brief_members);
  }
}

// A list that no case test can pass, handed from loop head to loop head:
// every head answers '0', whether its test goes round the list or starts
// where the last one found a branch that leads elsewhere, and a branch that
// later leads to the join again is found out.
TEST(PrimeClassifierMemory, AnswersStayRightAsTheListChanges) {
  // Vertex 1 fans out to 2..6; 2..5 lead to 7, 6 leads to 8.
  Vertex::VertexList graph = make_graph(
      8, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 8}});
  Vertex& fan = vertex_at(graph, 1);
  EXPECT_EQ(whichPrimeSubgraph(&fan, NoMatchMembers::kOmittedResumingScan).first, '0');
  EXPECT_EQ(whichPrimeSubgraph(&fan, NoMatchMembers::kOmittedResumingScan).first, '0');
  // 6 now leads to 7 as well, ahead of 8: every branch leads to 7.
  Vertex& six = vertex_at(graph, 6);
  six.remove_out_neighbor(graph[7]);
  vertex_at(graph, 8).remove_in_neighbor(graph[5]);
  add_edge(graph, 6, 7);
  const PrimeMatch now = whichPrimeSubgraph(&fan, NoMatchMembers::kOmittedResumingScan);
  EXPECT_EQ(now.first, 'e');
  EXPECT_EQ(ids(now.second), (std::vector<int>{1, 7}));
  free_vertex_list(graph);
}

INSTANTIATE_TEST_SUITE_P(
    WhichPrimeSubgraph, PrimeClassifier,
    testing::Values(
        ClassifyCase{"IsolatedVertex", 1, {}, 1, 'a', {1}},
        ClassifyCase{"SinkWithPredecessorIsNothing", 3, {{1, 2}, {2, 3}}, 3, '0', {}},
        ClassifyCase{"Sequence", 3, {{1, 2}, {2, 3}}, 2, 'b', {2, 3}},
        ClassifyCase{
            "SuccessorWithTwoPredecessorsIsNoSequence", 4, {{1, 2}, {2, 3}, {4, 3}}, 2, '0', {}},
        ClassifyCase{"IfThenBodyFirst", 4, {{1, 2}, {2, 3}, {2, 4}, {3, 4}}, 2, 'c', {2, 3, 4}},
        // r is the join (in-degree 2), so the body is taken as s.
        ClassifyCase{"IfThenJoinFirst", 4, {{1, 2}, {2, 4}, {2, 3}, {3, 4}}, 2, 'c', {2, 3, 4}},
        ClassifyCase{"IfThenElse", 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, 1, 'd', {1, 2, 3, 4}},
        // Two successor entries naming one vertex still make both branches.
        ClassifyCase{"IfThenElseOverParallelArcs",
                     4,
                     {{1, 2}, {1, 2}, {2, 3}, {4, 3}},
                     1,
                     'd',
                     {1, 2, 2, 3}},
        ClassifyCase{"CaseOfThree",
                     5,
                     {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 5}, {4, 5}},
                     1,
                     'e',
                     {1, 2, 3, 4, 5}},
        // The third branch leads to 6, not 5: the branches matched so far stay.
        ClassifyCase{"CaseWithStrayBranchIsNothing",
                     6,
                     {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 5}, {4, 6}, {5, 6}},
                     1,
                     '0',
                     {1, 2, 3}},
        ClassifyCase{"CaseWithoutJoinIsNothing", 4, {{1, 2}, {1, 3}, {1, 4}}, 1, '0', {1}},
        ClassifyCase{
            "PreTestedLoopBodyFirst", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}}, 2, 'f', {2, 3, 4}},
        // r is the exit, without successors; the body is found as s.
        ClassifyCase{
            "PreTestedLoopExitFirst", 4, {{1, 2}, {2, 4}, {2, 3}, {3, 2}}, 2, 'f', {2, 3, 4}},
        // The head 2 finishes after the test 3.
        ClassifyCase{
            "PostTestedLoopHeadFirst", 4, {{1, 2}, {2, 3}, {3, 2}, {3, 4}}, 3, 'g', {2, 3, 4}},
        ClassifyCase{
            "PostTestedLoopExitFirst", 4, {{1, 2}, {2, 3}, {3, 4}, {3, 2}}, 3, 'g', {2, 3, 4}},
        // The vertex is its own first successor: a loop whose body is itself.
        ClassifyCase{"SelfLoopIsPreTestedLoop", 3, {{1, 2}, {2, 2}, {2, 3}}, 2, 'f', {2, 2, 3}}),
    [](const testing::TestParamInfo<ClassifyCase>& row) { return std::string(row.param.name); });

}  // namespace

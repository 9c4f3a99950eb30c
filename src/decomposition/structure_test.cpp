// Unit tests of the structure values that the pass reports, and their texts.
#include "decomposition/structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decomposition/decomposition.h"
#include "decomposition/structure_text.h"
#include "testkit/test_graph.h"

namespace {

// Writes each structure as "kind head[@visited]: role id, ...", and checks
// that its text is what the head's label becomes.
class Recorder : public StructureObserver {
 public:
  void on_structure(const Structure& s) override {
    std::string line = std::string(kind_words(s.kind)) + " " + std::to_string(s.head->id);
    if (s.visited != s.head) line += "@" + std::to_string(s.visited->id);
    line += ":";
    for (size_t i = 0; i < s.parts.size(); ++i) {
      line += " " + std::string(role_words(s.role(i))) + " " + std::to_string(s.parts[i]->id);
    }
    lines.push_back(line);
    texts.push_back(to_string(structure_text(s)));
    heads.push_back(s.head);
  }
  void expect_texts_were_written() const {
    // The label written is the text of the structure; a later structure at
    // the same head extends it, so only the last text of a head is checked.
    for (size_t i = 0; i < heads.size(); ++i) {
      bool later = false;
      for (size_t j = i + 1; j < heads.size(); ++j) later = later || heads[j] == heads[i];
      if (later) continue;
      EXPECT_EQ(label_text(*heads[i]), texts[i]) << lines[i];
    }
  }
  std::vector<std::string> lines;
  std::vector<std::string> texts;
  std::vector<const Vertex*> heads;
};

struct ObservedCase {
  const char* name;
  uint32_t n;
  EdgeList arcs;
  std::vector<std::string> structures;  // in the order the pass recognises them
};

void PrintTo(const ObservedCase& c, std::ostream* os) { *os << c.name; }

class Observed : public GraphFixture<testing::TestWithParam<ObservedCase>> {};

TEST_P(Observed, EveryStructureIsReportedWithItsPartsInTextOrder) {
  const ObservedCase& c = GetParam();
  graph = make_graph(c.n, c.arcs);
  number(graph);
  Recorder recorder;
  DjikstraIsomorphism(graph, &recorder);
  EXPECT_EQ(recorder.lines, c.structures);
  recorder.expect_texts_were_written();
}

INSTANTIATE_TEST_SUITE_P(
    Pass, Observed,
    testing::Values(
        ObservedCase{"StatementAlone", 1, {}, {"statement alone 1:"}},
        ObservedCase{"NestedProgram",
                     8,
                     {{1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}, {6, 7}, {7, 6}, {6, 8}},
                     {"while loop 6: body 7 exit 8", "sequence 5: then 6",
                      "if-then-else 2: branch 3 branch 4 join 5", "sequence 1: then 2"}},
        // The join's arc comes first: the body is told by its first successor.
        ObservedCase{
            "IfThenJoinListedFirst", 3, {{1, 3}, {1, 2}, {2, 3}}, {"if-then 1: then 2 join 3"}},
        ObservedCase{"WhileLoopExitListedFirst",
                     4,
                     {{1, 2}, {2, 4}, {2, 3}, {3, 2}},
                     {"while loop 2: body 3 exit 4", "sequence 1: then 2"}},
        // The head, finishing after the test, receives the loop.
        ObservedCase{"PostTestedLoopGoesToItsHead",
                     4,
                     {{1, 2}, {2, 3}, {3, 2}, {3, 4}},
                     {"post-tested loop 2@3: test 3 exit 4", "sequence 1: then 2"}},
        // Branches in byte order of their labels: 1 sorts before 1(21).
        ObservedCase{"CaseBranchesInLabelOrder",
                     6,
                     {{1, 2}, {1, 3}, {1, 4}, {2, 6}, {3, 5}, {5, 6}, {4, 6}},
                     {"sequence 3: then 5", "case 1: branch 2 branch 4 branch 3 join 6"}}),
    [](const testing::TestParamInfo<ObservedCase>& row) { return std::string(row.param.name); });

}  // namespace

// The input rules: what each makes of a graph, and the note it leaves.
#include "primes/analysed_graph.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

GraphData graph(uint32_t n, std::vector<std::pair<uint16_t, uint16_t>> arcs) {
  GraphData g{n, {}};
  for (const auto& [u, v] : arcs) g.arcs.push_back({u, v});
  return g;
}

// The analysed graph as "block:arcs" per vertex ("3b" and "3t" the halves of
// block 3, "e" the fresh end), the stop, then the notes.
std::string listing(const GraphData& input) {
  std::vector<PrimeNote> notes;
  PrimeWork work;
  const AnalysedGraph g = apply_input_rules(input, notes, work);
  std::ostringstream out;
  const auto name = [&](uint32_t v) {
    const VertexOrigin& o = g.origins[v];
    switch (o.source) {
      case VertexSource::kEnd:
        return std::string("e");
      case VertexSource::kBody:
        return std::to_string(o.block) + "b";
      case VertexSource::kTest:
        return std::to_string(o.block) + "t";
      default:
        return std::to_string(o.block);
    }
  };
  for (uint32_t v = 0; v < g.vertex_count(); ++v) {
    out << name(v) << ":";
    for (const uint32_t w : g.successors.of(v)) out << " " << name(w);
    out << "; ";
  }
  out << "stop " << name(g.stop);
  static const char* const kKinds[] = {"dropped", "split", "merged", "joined", "alone", "opened"};
  for (const PrimeNote& n : notes) {
    out << " | " << kKinds[static_cast<int>(n.kind)];
    for (const uint32_t v : n.vertices) out << " " << v;
    for (const Arc& a : n.arcs) out << " " << a.from << ">" << a.to;
  }
  return out.str();
}

struct RuleCase {
  const char* name;
  GraphData input;
  const char* expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class InputRules : public testing::TestWithParam<RuleCase> {};

TEST_P(InputRules, GraphAndNotes) { EXPECT_EQ(listing(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Primes, InputRules,
    testing::Values(
        RuleCase{"flowgraph_unchanged", graph(3, {{1, 2}, {2, 3}}), "1: 2; 2: 3; 3:; stop 3"},
        RuleCase{"unreachable_dropped", graph(4, {{1, 2}, {3, 2}, {4, 4}}),
                 "1: 2; 2:; stop 2 | dropped 3 4"},
        // The body takes every arc in, the arc to itself too; the test keeps
        // the arcs out, in their order.
        RuleCase{"self_arc_split", graph(3, {{1, 2}, {2, 3}, {2, 2}, {3, 2}}),
                 "1: 2b; 2b: 2t e; 2t: 3 2b; 3: 2b; e:; stop e | split 2 | opened 2 3 2>0"},
        RuleCase{"start_with_self_arc", graph(2, {{1, 1}, {1, 2}}),
                 "1b: 1t; 1t: 1b 2; 2:; stop 2 | split 1"},
        RuleCase{"repeated_arcs_merged", graph(3, {{1, 2}, {1, 2}, {1, 3}, {2, 3}, {1, 2}, {1, 3}}),
                 "1: 2 3; 2: 3; 3:; stop 3 | merged 1>2 1>3"},
        RuleCase{"sinks_joined", graph(4, {{1, 2}, {1, 3}, {1, 4}}),
                 "1: 2 3 4; 2: e; 3: e; 4: e; e:; stop e | joined 2 3 4"},
        RuleCase{"start_alone", graph(1, {}), "1: e; e:; stop e | alone 1"},
        RuleCase{"start_alone_others_unreachable", graph(3, {{2, 3}}),
                 "1: e; e:; stop e | dropped 2 3 | alone 1"},
        // A loop that never exits: from its first block entered from outside
        // to the one sink, or to a fresh end when there is none.
        RuleCase{"closed_loop_to_the_sink", graph(5, {{1, 2}, {1, 4}, {4, 3}, {3, 4}, {2, 5}}),
                 "1: 2 4; 2: 5; 3: 4; 4: 3 5; 5:; stop 5 | opened 4 3 4>5"},
        RuleCase{"closed_loop_entered_twice", graph(3, {{1, 3}, {1, 2}, {2, 3}, {3, 2}}),
                 "1: 3 2; 2: 3 e; 3: 2; e:; stop e | opened 2 3 2>0"},
        RuleCase{"closed_loop_at_the_start", graph(2, {{1, 2}, {2, 1}}),
                 "1: 2 e; 2: 1; e:; stop e | opened 1 2 1>0"},
        // for (;;) { if (a) x; else y; }: the entry decides, so the exit
        // leaves from a half of its own, a while (true) around it.
        RuleCase{"closed_loop_entered_at_a_decision",
                 graph(5, {{1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 2}}),
                 "1: 2b; 2b: 2t e; 2t: 3 4; 3: 5; 4: 5; 5: 2b; e:; stop e | opened 2 3 4 5 2>0"},
        RuleCase{"closed_loop_entered_at_a_decision_with_a_sink",
                 graph(5, {{1, 2}, {1, 5}, {2, 3}, {2, 4}, {3, 2}, {4, 2}}),
                 "1: 2b 5; 2b: 2t 5; 2t: 3 4; 3: 2b; 4: 2b; 5:; stop 5 | opened 2 3 4 2>5"},
        RuleCase{"two_closed_loops_and_sinks",
                 graph(7, {{1, 2}, {1, 4}, {1, 6}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {1, 7}}),
                 "1: 2 4 6 7; 2: 3 e; 3: 2; 4: 5 e; 5: 4; 6: e; 7: e; e:; stop e | joined 6 7 | "
                 "opened 2 3 2>0 | opened 4 5 4>0"}),
    [](const testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

}  // namespace

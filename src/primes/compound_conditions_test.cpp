// Folding chains of decisions that share their targets.
#include "primes/compound_conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "primes/prime_decomposition.h"
#include "primes/prime_line.h"
#include "testkit/graph_input.h"

namespace {

GraphData graph(uint32_t n, const EdgeList& arcs) {
  GraphData g{n, {}};
  for (const auto& [u, v] : arcs)
    g.arcs.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  return g;
}

// The chains folded, as their blocks, and the line of the folded graph.
std::string folding(const GraphData& input) {
  const PrimeDecomposition d = decompose_primes(input);
  std::string out;
  for (const CompoundCondition& c : d.conditions) {
    out += "{";
    for (const uint32_t b : c.blocks) out += std::to_string(b) + (b == c.blocks.back() ? "" : " ");
    out += "} ";
  }
  StringSink sink;
  BufferedWriter writer(sink);
  write_prime_line(d, writer);
  writer.flush();
  return out + sink.text();
}

struct FoldCase {
  const char* name;
  GraphData input;
  const char* expected;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class Folding : public testing::TestWithParam<FoldCase> {};

TEST_P(Folding, ChainsAndLine) { EXPECT_EQ(folding(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Primes, Folding,
    testing::Values(
        // if (a && b) X else Y: a = 1, b = 2, X = 3, Y = 4.
        FoldCase{"and", graph(5, {{1, 2}, {1, 4}, {2, 3}, {2, 4}, {3, 5}, {4, 5}}), "{1 2} D1"},
        // if (a || b) X: a = 1 leads to X = 3 or to b = 2.
        FoldCase{"or", graph(4, {{1, 3}, {1, 2}, {2, 3}, {2, 4}, {3, 4}}), "{1 2} D0"},
        // if ((a && b) || c) X else Y: c = 3 is entered from a and from b,
        // which fold first; the pair then folds with c.
        FoldCase{"and_then_or",
                 graph(6, {{1, 2}, {1, 3}, {2, 4}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {5, 6}}),
                 "{1 2 3} D1"},
        // p && (!u || v): u and v fold first, and only then does p fold
        // with them.
        FoldCase{"inner_pair_first",
                 graph(6, {{1, 2}, {1, 4}, {2, 3}, {2, 5}, {3, 5}, {3, 4}, {4, 6}, {5, 6}}),
                 "{1 2 3} D1"},
        // while (c1 && c2 && c3) body.
        FoldCase{"loop_condition_of_three",
                 graph(6, {{1, 2}, {2, 3}, {2, 6}, {3, 4}, {3, 6}, {4, 5}, {4, 6}, {5, 2}}),
                 "{2 3 4} P1; D2"},
        // The second decision leads back to the first: a loop, not a
        // condition.
        FoldCase{"back_to_the_first", graph(3, {{1, 2}, {1, 3}, {2, 1}, {2, 3}}), "Prime[3,4]"},
        // The second decision is entered from elsewhere too.
        FoldCase{"entered_twice",
                 graph(6, {{1, 2}, {1, 5}, {2, 3}, {2, 4}, {3, 4}, {3, 6}, {5, 3}, {4, 6}}),
                 "Prime[6,8]"},
        // A decision of three ways is no condition.
        FoldCase{"three_ways", graph(5, {{1, 2}, {1, 4}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}}),
                 "Prime[5,7]"}),
    [](const testing::TestParamInfo<FoldCase>& p) { return std::string(p.param.name); });

}  // namespace

// What makes an unnamed prime unstructured, named from its shape.
#include "primes/causes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "primes/prime_decomposition.h"
#include "testkit/prime_checks.h"

namespace {

GraphData parse(const std::string& text) {
  std::istringstream in(text);
  GraphData g;
  in >> g.vertex_count;
  for (uint32_t u, v; in >> u >> v;) {
    g.arcs.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  }
  return g;
}

// Each cause as "[words: blocks | arcs]", in input block numbers.
std::string causes_of(const std::string& input) {
  const GraphData g = parse(input);
  const PrimeDecomposition d = decompose_primes(g, {.fold_conditions = false});
  EXPECT_EQ(prime_decomposition_problems(g, d), "");
  std::string out;
  const auto block = [&](uint32_t v) { return std::to_string(d.graph.origins[v].block); };
  for (const Cause& c : d.causes) {
    out += "[" + std::string(cause_words(c.kind)) + ":";
    for (const uint32_t v : d.vertices(c)) out += " " + block(v);
    out += " |";
    for (const PrimeArc& a : d.arcs(c)) out += " " + block(a.from) + ">" + block(a.to);
    out += "]";
  }
  return out;
}

struct CauseCase {
  const char* name;
  const char* input;
  const char* causes;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

class Causes : public testing::TestWithParam<CauseCase> {};

TEST_P(Causes, NamedFromTheShape) { EXPECT_EQ(causes_of(GetParam().input), GetParam().causes); }

INSTANTIATE_TEST_SUITE_P(
    Primes, Causes,
    testing::Values(
        // while (n > 0) { if (s > 100) break; ... }, as gcc compiles it: the
        // break goes through a block of its own.
        CauseCase{"while_with_break", "9 1 2 2 6 3 4 3 5 4 7 5 6 6 3 6 7 7 8 8 9",
                  "[a loop left by several exits: 6 3 | 6>7 3>4]"},
        CauseCase{"two_exit_tests_body_between", "4 1 2 1 4 2 3 3 1 3 4",
                  "[a loop left by several exits: 1 3 | 1>4 3>4]"},
        // The loop's test is 3, which also exits; 1 jumps into its body at 2.
        CauseCase{"jump_into_a_loop", "4 1 2 1 3 2 3 3 2 3 4", "[a jump into a loop: 3 2 | 1>2]"},
        // Entered at 2 and at 3, and left from both: no block is its test.
        CauseCase{"loop_with_two_entries", "4 1 2 1 3 2 3 3 2 2 4 3 4",
                  "[a loop with several entries: 2 3 | 1>2 1>3]"
                  "[a loop left by several exits: 2 3 | 2>4 3>4]"},
        // The loop's head also decides between two ways into the loop.
        CauseCase{"head_that_also_branches", "4 1 2 1 3 1 4 2 3 3 1",
                  "[a loop left from the middle: 1 | 1>4]"},
        // Two loops sharing 3; the inner one, 3 <-> 4 once the arc back to
        // 2 is gone, is left by the arc back to 2 and by the exit.
        CauseCase{"loops_sharing_a_block", "5 1 2 2 3 3 2 3 4 4 3 4 5",
                  "[a loop left from the middle: 2 4 | 4>5]"
                  "[a loop left by several exits: 3 4 | 3>2 4>5]"},
        // if (a) { if (b) return; X } Y: the branches of 1 meet at 4, but
        // 2 leaves for 5 first.
        CauseCase{"early_return", "5 1 2 1 4 2 3 2 5 3 4 4 5",
                  "[an early exit shared by branches: 1 4 5 | 2>5]"},
        // if (a && b) X else Y, unfolded.
        CauseCase{"and_condition", "5 1 2 1 4 2 3 2 4 3 5 4 5",
                  "[a compound condition not folded: 1 2 4 | 1>2 1>4 2>4]"},
        // if (a) { L: X } else { Y; if (c) goto L; }: 5 jumps into the
        // branch of 1 at 3.
        CauseCase{"jump_into_a_decision", "5 1 3 1 4 4 5 5 2 3 2 5 3",
                  "[a jump into a decision: 1 3 | 5>3]"},
        // Two cases falling through into each other's branches.
        CauseCase{"falling_through", "6 1 5 1 3 2 3 1 4 5 4 1 2",
                  "[an unstructured shape: 1 2 3 4 5 0 |]"}),
    [](const testing::TestParamInfo<CauseCase>& p) { return std::string(p.param.name); });

}  // namespace

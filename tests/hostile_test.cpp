// Hostile inputs against the built executable: scale, degenerate shapes, rejected
// input deep inside large files, an endless expression, and failed writes, each
// with a bound on memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory/sanitizers.h"
#include "testkit/expression_check.h"
#include "testkit/graph_input.h"
#include "testkit/program.h"

namespace {

// The sanitizers' shadow memory and quarantine cost memory; the bounds stay
// meaningful (far below what a quadratic step or an expression held in
// memory would need) with this factor.
constexpr long kSanitizerMemoryFactor = kSanitized ? 2 : 1;

// ---- The inputs -------------------------------------------------------------

using Arcs = EdgeList;

constexpr uint32_t kMaxVertices = 65535;

// Two million arcs between random vertices; none enters vertex 1, so it is
// the one root.
Arcs random_arcs() {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<uint32_t> any(1, kMaxVertices), not_first(2, kMaxVertices);
  Arcs arcs;
  arcs.reserve(2'000'000);
  for (int i = 0; i < 2'000'000; ++i) arcs.emplace_back(any(rng), not_first(rng));
  return arcs;
}

// Why nothing in that graph is a structure, checked on the graph itself: every
// vertex has more than two successors, and no vertex's successors all begin
// alike, so no vertex matches any structure at the start, and with no
// contraction nothing ever changes. Vertex 1's label stays "1".
bool no_vertex_starts_a_structure(const Arcs& arcs) {
  std::vector<std::vector<uint32_t>> successors(kMaxVertices + 1);
  for (const auto& [u, v] : arcs) successors[u].push_back(v);
  for (uint32_t v = 1; v <= kMaxVertices; ++v) {
    const auto& out = successors[v];
    if (out.size() <= 2) return false;
    std::set<uint32_t> first_of_successors;
    for (const uint32_t w : out) {
      first_of_successors.insert(successors[w].empty() ? 0 : successors[w].front());
    }
    if (first_of_successors.size() == 1) return false;
  }
  return true;
}

// About 3^40 characters, far more than any memory.
std::string long_expression() {
  NamedGraph g;
  add_tripling_chain(g, "", 40);
  return g.input();
}

// ---- The table --------------------------------------------------------------

enum class Expect {
  kLine,         // status 0, exactly `expected` and a line feed, nothing on stderr
  kWellFormed,   // status 0, "C(G): " and a balanced expression
  kRejected,     // status 1, nothing on stdout, "isomorfismo: error: `expected`"
  kStreamed,     // the first `read_limit` bytes are the start of a line
  kWriteFailed,  // status 1, the write error on stderr
};

struct HostileCase {
  const char* name;
  std::function<std::string()> input;
  Expect expect;
  std::function<std::string()> expected;  // the line, or the rejection message
  StdoutTarget target = StdoutTarget::kPipe;
  size_t read_limit = SIZE_MAX;
  long max_rss_mib = 256;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string text(const char* s) { return s; }

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, EndsAsExpectedWithinBounds) {
  const HostileCase& c = GetParam();
  Launch launch;
  launch.input = c.input();
  launch.target = c.target;
  launch.read_limit = c.read_limit;
  const ProgramResult got = run_program(launch);
  ASSERT_FALSE(got.timed_out) << "still running after " << launch.deadline_seconds << " s";

  switch (c.expect) {
    case Expect::kLine: {
      EXPECT_EQ(got.exit_status, 0) << got.err;
      EXPECT_EQ(got.err, "");
      const std::string line = c.expected() + "\n";
      EXPECT_TRUE(got.out == line)
          << "got " << got.out.size() << " bytes: " << got.out.substr(0, 200);
      break;
    }
    case Expect::kWellFormed: {
      EXPECT_EQ(got.exit_status, 0) << got.err;
      EXPECT_EQ(got.err, "");
      ASSERT_GE(got.out.size(), 8u) << got.out;
      EXPECT_EQ(got.out.substr(0, 6), "C(G): ");
      EXPECT_EQ(got.out.back(), '\n');
      EXPECT_EQ(expression_problem(std::string_view(got.out).substr(6, got.out.size() - 7),
                                   /*complete=*/true),
                "")
          << got.out.substr(0, 200);
      break;
    }
    case Expect::kRejected:
      EXPECT_EQ(got.exit_status, 1);
      EXPECT_EQ(got.out, "");
      EXPECT_EQ(got.err, "isomorfismo: error: " + c.expected() + "\n");
      break;
    case Expect::kStreamed:
      ASSERT_EQ(got.out.size(), c.read_limit) << got.err;
      EXPECT_EQ(got.out.substr(0, 6), "C(G): ");
      EXPECT_EQ(expression_problem(std::string_view(got.out).substr(6), /*complete=*/false), "");
      // Killed by the closed pipe, or told it on standard error: never success.
      if (got.exit_status != 128 + SIGPIPE) {
        EXPECT_EQ(got.exit_status, 1);
        EXPECT_EQ(got.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
            << got.err;
      }
      break;
    case Expect::kWriteFailed:
      EXPECT_EQ(got.exit_status, 1);
      EXPECT_EQ(got.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
          << got.err;
      EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
      break;
  }
  EXPECT_LE(got.max_rss_kib, c.max_rss_mib * kSanitizerMemoryFactor * 1024)
      << "peak resident memory " << got.max_rss_kib / 1024 << " MiB";
}

// Text of the 65535-vertex path: a sequence nested in a sequence, 65534 deep.
std::string path_line() {
  std::string line = "C(G): 1";
  for (uint32_t v = 1; v < kMaxVertices; ++v) line += "(21";
  return line + std::string(kMaxVertices - 1, ')');
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Hostile,
    testing::Values(
        // Scale.
        HostileCase{"LongestPath",
                    [] { return graph_input(kMaxVertices, path_arcs(kMaxVertices)); },
                    Expect::kLine, path_line, StdoutTarget::kPipe, SIZE_MAX, 64},
        HostileCase{"TwoMillionRandomArcs",
                    [] {
                      const Arcs arcs = random_arcs();
                      if (!no_vertex_starts_a_structure(arcs))
                        throw std::logic_error("the random graph has a structure after all");
                      return graph_input(kMaxVertices, arcs);
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }, StdoutTarget::kPipe, SIZE_MAX,
                    512},
        // 100,000 parallel arcs 1 -> 2, and nothing after 2: the first successor
        // has no successor, so vertex 1 is no case, and nothing is contracted.
        HostileCase{"ParallelArcsToASink",
                    [] {
                      return graph_input(2, Arcs(100'000, {1, 2}));
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }},
        // 100,000 parallel arcs 1 -> 2, then 2 -> 3, which vertex 4 also enters:
        // every entry of 1's list is a branch leading to the join 3, so 1 heads a
        // case of 100,000 identical branches, and contracting it detaches 2 with
        // all 100,000 arcs at once.
        HostileCase{"ParallelArcsAsCaseBranches",
                    [] {
                      Arcs arcs(100'000, {1, 2});
                      arcs.insert(arcs.end(), {{2, 3}, {4, 3}});
                      return graph_input(4, arcs);
                    },
                    Expect::kLine,
                    [] {
                      std::string line = "C(G): 1(100004";
                      for (int k = 0; k < 100'000; ++k) line += "(1)";
                      return line + "(1))";
                    }},
        // A self-arc on every vertex: none is without predecessors, so nothing is
        // numbered or decomposed.
        HostileCase{"SelfArcsEverywhere",
                    [] {
                      Arcs arcs;
                      for (uint32_t v = 1; v <= kMaxVertices; ++v) arcs.emplace_back(v, v);
                      const Arcs chain = path_arcs(kMaxVertices);
                      arcs.insert(arcs.end(), chain.begin(), chain.end());
                      return graph_input(kMaxVertices, arcs);
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }, StdoutTarget::kPipe, SIZE_MAX,
                    64},
        // The same but vertex 1: a 65535-deep path of self-loops is walked.
        HostileCase{"SelfArcsOnAllButTheRoot",
                    [] {
                      Arcs arcs;
                      for (uint32_t v = 2; v <= kMaxVertices; ++v) arcs.emplace_back(v, v);
                      const Arcs chain = path_arcs(kMaxVertices);
                      arcs.insert(arcs.end(), chain.begin(), chain.end());
                      return graph_input(kMaxVertices, arcs);
                    },
                    Expect::kWellFormed, nullptr, StdoutTarget::kPipe, SIZE_MAX, 64},
        // Rejected input found late or at the limits: the message still points at
        // the right place, and the arcs before it cost no more than they should.
        // (Empty, blank, letters, counts of 0, 65536, -1 and 2^32, a source 0 and
        // targets n + 1 and -1 are rows of the end-to-end Rejected table.)
        HostileCase{
            "ArcOutsideAfterTwoMillionArcs",
            [] { return graph_input(kMaxVertices, random_arcs()) + "0 1\n"; }, Expect::kRejected,
            [] {
              return text("line 2000002, column 1: the arc 0 1 names vertex 0, outside 1..65535");
            },
            StdoutTarget::kPipe, SIZE_MAX, 512},
        HostileCase{
            "SourceOneAboveTheCount", [] { return text("3 4 1"); }, Expect::kRejected,
            [] { return text("line 1, column 3: the arc 4 1 names vertex 4, outside 1..3"); }},
        HostileCase{"SourceMinusOne", [] { return text("3 -1 2"); }, Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 3: the arc -1 2 names vertex -1 (4294967295), "
                          "outside 1..3");
                    }},
        HostileCase{
            "TargetZero", [] { return text("3 1 2\n\n  3 0"); }, Expect::kRejected,
            [] { return text("line 3, column 3: the arc 3 0 names vertex 0, outside 1..3"); }},
        HostileCase{
            "BothEndpointsOutsideNamesTheSource", [] { return text("3 4 5"); }, Expect::kRejected,
            [] { return text("line 1, column 3: the arc 4 5 names vertex 4, outside 1..3"); }},
        HostileCase{"OneAboveTheLargestCount", [] { return text("65535 65535 65536"); },
                    Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 7: the arc 65535 65536 names vertex 65536, "
                          "outside 1..65535");
                    }},
        HostileCase{"CountFarBeyond32Bits", [] { return text("99999999999999999999999 1 2"); },
                    Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 1: the vertex count, a number of 23 digits, is above "
                          "4294967295; at most 65535 vertices are supported");
                    }},
        // An expression of about 3^40 characters: the first 100 MB arrive within
        // seconds while the process stays small, because the text is streamed.
        HostileCase{"EndlessExpressionIntoHead", long_expression, Expect::kStreamed, nullptr,
                    StdoutTarget::kPipe, 100'000'000, 64},
        // The same expression into a full disk or a closed standard output: the
        // first failed write ends the run, long before the text would.
        HostileCase{"EndlessExpressionIntoFullDisk", long_expression, Expect::kWriteFailed, nullptr,
                    StdoutTarget::kDevFull, SIZE_MAX, 64},
        HostileCase{"EndlessExpressionIntoClosedOutput", long_expression, Expect::kWriteFailed,
                    nullptr, StdoutTarget::kClosed, SIZE_MAX, 64}),
    [](const testing::TestParamInfo<HostileCase>& row) { return std::string(row.param.name); });

}  // namespace

// The prime decomposition of whole graphs: the golden cases, real functions,
// and what must hold of any graph.
#include "primes/prime_decomposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "io/dot_reader.h"
#include "io/native_writer.h"
#include "primes/prime_line.h"
#include "testkit/prime_checks.h"
#include "testkit/program.h"
#include "testkit/random_flowgraphs.h"

namespace {

GraphData parse(const std::string& text) {
  std::istringstream in(text);
  GraphData g;
  in >> g.vertex_count;
  for (uint32_t u, v; in >> u >> v;)
    g.arcs.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  return g;
}

std::string line(const PrimeDecomposition& d) {
  StringSink sink;
  BufferedWriter out(sink);
  write_prime_line(d, out);
  out.flush();
  return sink.text();
}

std::string anchored(const PrimeDecomposition& d, std::span<const std::string_view> names = {}) {
  StringSink sink;
  BufferedWriter out(sink);
  write_anchored_prime_line(d, names, out);
  out.flush();
  return sink.text();
}

struct Golden {
  const char* name;
  const char* input;
  const char* raw;  // the tree of the graph as it is
  int64_t raw_ev;
  const char* folded;  // the tree with compound conditions folded
  int64_t folded_ev;
  const char* raw_anchored = "";
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

// The golden cases; the raw column is the theory's tree.
const Golden kGolden[] = {
    {"torn", "10 1 2 2 3 3 4 4 5 4 6 5 3 6 7 7 6 7 3 3 8 8 9 8 10 9 10", "P2; D2(D1(D3)); D0", 1,
     "P2; D2(D1(D3)); D0", 1, "P2@1; D2@3(D1@4(D3@6)); D0@8"},
    {"one_arc", "2 1 2", "P1", 1, "P1", 1},
    {"three_arcs", "4 1 2 2 3 3 4", "P3", 1, "P3", 1},
    {"if_then", "3 1 2 1 3 2 3", "D0", 1, "D0", 1},
    {"if_then_else", "4 1 2 1 3 2 4 3 4", "D1", 1, "D1", 1},
    {"while_start_reentered", "3 1 2 2 1 1 3", "D2", 1, "D2", 1},
    {"repeat_until", "3 1 2 2 1 2 3", "D3", 1, "D3", 1},
    {"exit_in_the_middle", "4 1 2 2 3 3 1 2 4", "D4", 2, "D4", 2},
    {"two_exits", "4 1 2 2 3 3 1 1 4 2 4", "L2", 3, "D2", 1},
    {"two_exits_body_between_tests", "4 1 2 1 4 2 3 3 1 3 4", "Prime[4,5]", 3, "Prime[4,5]", 3},
    {"case_of_three", "5 1 2 1 3 1 4 2 5 3 5 4 5", "C3", 1, "C3", 1},
    {"nesting_inside_a_sequence", "6 1 2 2 3 2 5 3 4 4 3 3 5 5 6", "P1; D0(D2); P1", 1,
     "P1; D0(D2); P1", 1},
    {"sequence_inside_a_loop", "5 1 2 2 3 3 4 3 1 4 1 1 5", "D2(P1; D0)", 1, "D2(P1; D0)", 1},
    {"if_then_on_the_start_slot", "5 1 4 1 2 4 2 2 3 3 1 2 5", "D4(D0, P1)", 2, "D4(D0, P1)", 2,
     "D4@1(D0@1, P1@3)"},
    {"branch_into_a_loop", "4 1 2 1 3 2 3 3 2 3 4", "Prime[4,5]", 3, "Prime[4,5]", 3},
    {"and_condition", "5 1 2 1 4 2 3 2 4 3 5 4 5", "Prime[5,6]", 3, "D1", 1},
    {"if_then_around_and_condition", "7 1 2 1 7 2 3 2 5 3 4 3 5 4 6 5 6 6 7", "D0(Prime[5,6]; P1)",
     4, "D0(D1; P1)", 1},
    {"while_break_after_a_statement", "6 1 2 2 3 2 6 3 4 3 5 5 2 4 6", "P1; Prime[5,6]", 3,
     "P1; Prime[5,6]", 3},
    {"one_block_do_while", "4 1 2 2 3 3 3 3 4", "P2; D3", 1, "P2; D3", 1, "P2@1; D3@3"},
    {"two_labels_one_block", "5 1 2 1 2 1 3 2 4 3 4 4 5", "D1; P1", 1, "D1; P1", 1},
    {"two_blocks_without_successors", "4 1 2 1 3 2 4", "D1(P2)", 1, "D1(P2)", 1},
    {"loop_that_never_exits", "3 1 2 2 3 3 2", "P1; D2", 1, "P1; D2", 1},
    {"unreachable_block_and_closed_self_loop", "6 1 2 2 3 4 3 2 5 5 5", "P1; D0(D2)", 1,
     "P1; D0(D2)", 1, "P1@1; D0@2(D2@5)"},
    {"a_single_block", "1", "P1", 1, "P1", 1},
    // Real functions, as isomorfismo-cfg --emit-native gives them from
    // tests/fixtures/cfg/functions.c.cfg.dot: a while loop with a break, and
    // gcc's one-block do-while.
    {"loop_break", "9 1 2 2 6 3 4 3 5 4 7 5 6 6 3 6 7 7 8 8 9", "P2; Prime[5,6]; P2", 3,
     "P2; Prime[5,6]; P2", 3, "P2@1; Prime[5,6]@6; P2@7"},
    {"do_while", "6 1 2 2 3 3 3 3 4 4 5 5 6", "P2; D3; P2", 1, "P2; D3; P2", 1, "P2@1; D3@3; P2@4"},
};

class GoldenCase : public testing::TestWithParam<Golden> {};

TEST_P(GoldenCase, RawAndFoldedTrees) {
  const Golden& c = GetParam();
  const GraphData input = parse(c.input);
  const PrimeDecomposition raw = decompose_primes(input, {.fold_conditions = false});
  EXPECT_EQ(line(raw), c.raw);
  EXPECT_EQ(raw.essential, c.raw_ev);
  if (*c.raw_anchored != '\0') {
    EXPECT_EQ(anchored(raw), c.raw_anchored);
  }
  EXPECT_EQ(prime_decomposition_problems(input, raw), "");
  const PrimeDecomposition folded = decompose_primes(input);
  EXPECT_EQ(line(folded), c.folded);
  EXPECT_EQ(folded.essential, c.folded_ev);
  EXPECT_EQ(prime_decomposition_problems(input, folded), "");
}

INSTANTIATE_TEST_SUITE_P(Primes, GoldenCase, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<Golden>& p) {
                           return std::string(p.param.name);
                         });

// The real functions read from the compiler's dump, with their block names.
TEST(PrimeDecomposition, FixtureFunctionsWithBlockNames) {
  struct Collect : DotFunctionSink {
    std::map<std::string, DotFunction> functions;
    void function(DotFunction&& f) override { functions.emplace(f.name, std::move(f)); }
    void function_failed(const std::string&, const InputError&) override {}
  } dump;
  read_dot(file_text(ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/functions.c.cfg.dot"), {}, dump);
  const auto decompose = [&](const std::string& name) {
    const DotFunction& f = dump.functions.at(name);
    const PrimeDecomposition d = decompose_primes(f.graph);
    EXPECT_EQ(prime_decomposition_problems(f.graph, d), "") << name;
    const std::vector<std::string_view> names(f.blocks.begin(), f.blocks.end());
    return anchored(d, names);
  };
  EXPECT_EQ(decompose("loop_break"), "P2@ENTRY; Prime[5,6]@\"bb 6\"; P2@\"bb 7\"");
  EXPECT_EQ(decompose_primes(dump.functions.at("loop_break").graph).largest_unnamed, 5u);
  EXPECT_EQ(decompose("do_while"), "P2@ENTRY; D3@\"bb 3\"; P2@\"bb 4\"");
  // for (;;) { if (*p > 0) (*p)--; else (*p)++; }: a while (true) around an
  // if-then-else.
  EXPECT_EQ(decompose("infinite_loop"), "P1@ENTRY; D2@\"bb 2\"(D1@\"bb 2\"; P1@\"bb 5\")");
  // Every function of the fixture decomposes, and the checks hold.
  for (const auto& [name, f] : dump.functions) {
    for (const bool fold : {false, true}) {
      const PrimeDecomposition d = decompose_primes(f.graph, {.fold_conditions = fold});
      EXPECT_EQ(prime_decomposition_problems(f.graph, d), "") << name;
    }
  }
}

// Any graph: every input rule, every shape.
TEST(PrimeDecomposition, ChecksHoldOnRandomGraphs) {
  std::mt19937 rng(1);
  for (uint32_t i = 0; i < 3000; ++i) {
    const uint32_t n = 1 + i % 14;
    const GraphData input = i % 2 == 0
                                ? random_graph(n, static_cast<uint32_t>(rng() % (3 * n + 1)), rng)
                                : random_program(4 + i % 60, i % 5, rng);
    for (const bool fold : {false, true}) {
      const PrimeDecomposition d = decompose_primes(input, {.fold_conditions = fold});
      ASSERT_EQ(prime_decomposition_problems(input, d), "") << native_text(input);
    }
  }
}

}  // namespace

namespace {

// Whether the prime's own graph has a proper region of two arcs or more, by
// trying every set of blocks with every entry and exit: the definition of
// a prime, checked by brute force. Blocks are 0 .. k-1, 0 the entry and
// k-1 the exit.
bool has_proper_region(uint32_t k, const std::vector<std::pair<uint32_t, uint32_t>>& arcs) {
  const uint32_t t = k - 1;
  for (uint32_t set = 1; set < (1u << t); ++set) {  // R never holds the exit
    const auto in = [&](uint32_t v) { return v < t && ((set >> v) & 1) != 0; };
    for (uint32_t x = 0; x < t; ++x) {
      if (!in(x) || (in(0) && x != 0)) continue;
      for (uint32_t y = 0; y < k; ++y) {
        if (in(y)) continue;
        bool region = true;
        uint32_t inner = 0;
        for (const auto& [u, v] : arcs) {
          if (!in(u) && in(v) && v != x) region = false;  // enters past the entry
          if (in(u) && !in(v) && v != y) region = false;  // leaves elsewhere
          if (in(u)) ++inner;
        }
        if (!region || inner < 2) continue;
        // R plus y is a flowgraph: every block of R reached from x within R,
        // and reaching y.
        uint32_t reached = 1u << x;
        for (bool grew = true; grew;) {
          grew = false;
          for (const auto& [u, v] : arcs) {
            if (in(u) && in(v) && ((reached >> u) & 1) && !((reached >> v) & 1)) {
              reached |= 1u << v;
              grew = true;
            }
          }
        }
        if (reached != set) continue;
        const bool whole = set == (1u << t) - 1 && x == 0 && y == t;
        if (!whole) return true;
      }
    }
  }
  return false;
}

// The canonical form of a tree in the input's own block numbers: renumbering
// the blocks must give the same form, the tree being unique.
std::string canonical_tree(const PrimeDecomposition& d, const std::vector<uint32_t>& old_of) {
  const auto vertex = [&](uint32_t v) {
    const VertexOrigin& o = d.graph.origins[v];
    if (o.source == VertexSource::kEnd) return std::string("end");
    if (o.source == VertexSource::kCondition) {
      std::vector<uint32_t> blocks;
      for (const uint32_t b : d.conditions[o.condition].blocks) blocks.push_back(old_of[b]);
      std::sort(blocks.begin() + 1, blocks.end());
      std::string text = "cond";
      for (const uint32_t b : blocks) text += "." + std::to_string(b);
      return text;
    }
    return std::to_string(old_of[o.block]) + (o.source == VertexSource::kTest ? "t" : "");
  };
  std::vector<std::string> form(d.nodes.size());
  for (uint32_t id = 0; id < d.nodes.size(); ++id) {
    const PrimeNode& n = d.nodes[id];
    std::string& f = form[id];
    f = n.kind == PrimeNodeKind::kSequence ? "seq" : prime_head(n);
    f += "[" + vertex(n.entry) + ">" + vertex(n.exit) + "]{";
    std::vector<std::string> children;
    if (n.kind == PrimeNodeKind::kSequence) {
      for (const uint32_t p : d.parts(n)) children.push_back(form[p]);
    } else {
      for (const PrimeSlot& s : d.slots(n)) children.push_back(form[s.node]);
      std::sort(children.begin(), children.end());
    }
    for (const std::string& c : children) f += c + ",";
    f += "}";
  }
  return form[d.root];
}

// Every prime of the tree is prime, every part of a sequence indivisible by
// a cut: with the checks, the tree is the theory's unique one.
TEST(PrimeDecomposition, EveryPrimeIsPrime) {
  std::mt19937 rng(2);
  uint64_t primes = 0, named = 0;
  for (uint32_t i = 0; i < 4000; ++i) {
    const uint32_t n = 2 + i % 9;
    const GraphData input = i % 3 == 0
                                ? random_graph(n, n + static_cast<uint32_t>(rng() % (2 * n)), rng)
                                : random_program(4 + i % 14, 1 + i % 3, rng);
    const PrimeDecomposition d = decompose_primes(input, {.fold_conditions = i % 2 == 0});
    ASSERT_EQ(prime_decomposition_problems(input, d), "") << native_text(input);
    for (const PrimeNode& p : d.nodes) {
      if (p.kind != PrimeNodeKind::kPrime || p.nodes > 12) continue;
      std::map<uint32_t, uint32_t> place;
      const auto blocks = d.blocks(p);
      for (uint32_t b = 0; b < blocks.size(); ++b) place[blocks[b]] = b;
      std::vector<std::pair<uint32_t, uint32_t>> arcs;
      for (const PrimeArc& a : d.arcs(p)) arcs.emplace_back(place[a.from], place[a.to]);
      ASSERT_FALSE(has_proper_region(p.nodes, arcs))
          << prime_head(p) << " in " << native_text(input);
      ++primes;
      if (p.name != PrimeName::kUnnamed) ++named;
    }
  }
  EXPECT_GT(primes, 4000u);
  EXPECT_GT(primes - named, 500u);  // unnamed ones were tried too
}

// A loop that never exits is given its exit at its first block in block
// order, which renumbering may change: those graphs are left out.
TEST(PrimeDecomposition, RenumberingKeepsTheTree) {
  std::mt19937 rng(3);
  uint32_t compared = 0;
  const auto opens_a_loop = [](const PrimeDecomposition& d) {
    return std::any_of(d.notes.begin(), d.notes.end(),
                       [](const PrimeNote& n) { return n.kind == NoteKind::kClosedLoopOpened; });
  };
  for (uint32_t i = 0; i < 2000; ++i) {
    const uint32_t n = 2 + i % 30;
    const GraphData input = i % 2 == 0
                                ? random_graph(n, n + static_cast<uint32_t>(rng() % (2 * n)), rng)
                                : random_program(4 + i % 50, i % 4, rng);
    std::vector<uint32_t> same(size_t{input.vertex_count} + 1), old_of;
    for (uint32_t v = 0; v < same.size(); ++v) same[v] = v;
    const GraphData other = renumbered(input, rng, old_of);
    for (const bool fold : {false, true}) {
      const PrimeDecomposition a = decompose_primes(input, {.fold_conditions = fold});
      const PrimeDecomposition b = decompose_primes(other, {.fold_conditions = fold});
      if (opens_a_loop(a)) continue;
      ++compared;
      ASSERT_EQ(canonical_tree(a, same), canonical_tree(b, old_of)) << native_text(input);
      ASSERT_EQ(line(a), line(b)) << native_text(input);
      ASSERT_EQ(a.essential, b.essential);
    }
  }
  EXPECT_GT(compared, 2000u);
}

// The checker is no formality: each fault it is meant to see, it sees.
TEST(PrimeDecomposition, ChecksFindFaults) {
  const GraphData input = parse("10 1 2 2 3 3 4 4 5 4 6 5 3 6 7 7 6 7 3 3 8 8 9 8 10 9 10");
  const PrimeDecomposition good = decompose_primes(input);
  ASSERT_EQ(prime_decomposition_problems(input, good), "");
  const auto prime_named = [&](PrimeDecomposition& d, PrimeName name) -> PrimeNode& {
    return *std::find_if(d.nodes.begin(), d.nodes.end(), [&](const PrimeNode& p) {
      return p.kind == PrimeNodeKind::kPrime && p.name == name;
    });
  };
  const std::vector<std::function<void(PrimeDecomposition&)>> faults = {
      [&](PrimeDecomposition& d) { prime_named(d, PrimeName::kD0).name = PrimeName::kD2; },
      [&](PrimeDecomposition& d) { prime_named(d, PrimeName::kD1).name = PrimeName::kUnnamed; },
      [&](PrimeDecomposition& d) { d.essential = 2; },
      [&](PrimeDecomposition& d) { std::swap(d.arc_list[0].from, d.arc_list[0].to); },
      [&](PrimeDecomposition& d) { std::swap(d.slot_list[0], d.slot_list[1]); },
      [&](PrimeDecomposition& d) { d.nodes[d.root].exit = 0; },
      [&](PrimeDecomposition& d) {
        d.part_list.pop_back();
        --d.nodes[d.root].part_count;
      },
      [&](PrimeDecomposition& d) { prime_named(d, PrimeName::kD1).reduced = false; },
      [&](PrimeDecomposition& d) { d.graph.successors.heads[0] = 5; },
      [&](PrimeDecomposition& d) {
        d.notes.push_back({NoteKind::kSelfArcSplit, {3}, {}});
      },
  };
  for (size_t f = 0; f < faults.size(); ++f) {
    PrimeDecomposition bad = good;
    faults[f](bad);
    EXPECT_NE(prime_decomposition_problems(input, bad), "") << "fault " << f;
  }
}

}  // namespace

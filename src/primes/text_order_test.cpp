// The order of a prime's children in the line, by the byte order of their
// texts, and the lexicographic ranking it rests on.
#include "primes/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "primes/lexicographic_ranks.h"
#include "primes/prime_decomposition.h"
#include "primes/prime_line.h"
#include "testkit/prime_checks.h"

namespace {

// A case at block 1 whose branches are the given snippets, each built from
// its first block to the join by `branch(first, join)`, all joining at one
// block.
using Snippet = std::function<void(GraphData&, uint16_t, uint16_t)>;

uint16_t add_block(GraphData& g) { return static_cast<uint16_t>(++g.vertex_count); }
void add_arc(GraphData& g, uint16_t u, uint16_t v) { g.arcs.push_back({u, v}); }

Snippet run(int arcs) {
  return [arcs](GraphData& g, uint16_t b, uint16_t join) {
    for (int i = 1; i < arcs; ++i) {
      const uint16_t next = add_block(g);
      add_arc(g, b, next);
      b = next;
    }
    add_arc(g, b, join);
  };
}
const Snippet kIfThen = [](GraphData& g, uint16_t b, uint16_t join) {
  const uint16_t x = add_block(g);
  add_arc(g, b, x);
  add_arc(g, b, join);
  add_arc(g, x, join);
};
const Snippet kWhile = [](GraphData& g, uint16_t b, uint16_t join) {
  const uint16_t body = add_block(g);
  add_arc(g, b, body);
  add_arc(g, body, b);
  add_arc(g, b, join);
};
Snippet then(Snippet first, Snippet second) {
  return [first, second](GraphData& g, uint16_t b, uint16_t join) {
    const uint16_t middle = add_block(g);
    first(g, b, middle);
    second(g, middle, join);
  };
}
Snippet if_then_around(Snippet body) {
  return [body](GraphData& g, uint16_t b, uint16_t join) {
    const uint16_t x = add_block(g);
    add_arc(g, b, x);
    add_arc(g, b, join);
    body(g, x, join);
  };
}

std::string line_of_case(const std::vector<Snippet>& branches, bool fold = true) {
  GraphData g{2, {}};  // 1 the case, 2 the join
  for (const Snippet& s : branches) {
    const uint16_t b = add_block(g);
    add_arc(g, 1, b);
    s(g, b, 2);
  }
  const PrimeDecomposition d = decompose_primes(g, {.fold_conditions = fold});
  EXPECT_EQ(prime_decomposition_problems(g, d), "");
  StringSink sink;
  BufferedWriter out(sink);
  write_prime_line(d, out);
  out.flush();
  return sink.text();
}

// "D0" before "D0(D2)" (a proper prefix first) before "D0; P1" ('(' before
// ';'), and "P10" before "P1; D0" ('0' before ';') before "P2".
TEST(TextOrder, PrefixesAndFollowers) {
  EXPECT_EQ(line_of_case({then(run(1), kIfThen), run(2), kIfThen, if_then_around(kWhile), run(10),
                          then(kIfThen, run(1)), kWhile, then(run(2), kIfThen), kIfThen, run(1)}),
            "C10(D0, D0, D0(D2), D0; P1, D2, P10, P1; D0, P2, P2; D0)");
}

// Texts that differ only deep inside: each is ranked from its parts'
// ranks, never read again from its start. (Folded, each nest of if-thens
// sharing one join is one condition.)
TEST(TextOrder, DeepDifferences) {
  Snippet a = kIfThen, b = kWhile;
  for (int depth = 0; depth < 30; ++depth) {
    a = if_then_around(a);
    b = if_then_around(b);
  }
  std::string d0, close(30, ')');
  for (int i = 0; i < 30; ++i) d0 += "D0(";
  EXPECT_EQ(line_of_case({b, a, b}, /*fold=*/false),
            "C3(" + d0 + "D0" + close + ", " + d0 + "D2" + close + ", " + d0 + "D2" + close + ")");
}

TEST(LexicographicRanks, AgreeWithSorting) {
  std::mt19937 rng(5);
  RankingScratch scratch;
  PrimeWork work;
  for (int round = 0; round < 300; ++round) {
    const uint32_t alphabet = 1 + static_cast<uint32_t>(rng() % 6);
    std::vector<std::vector<uint32_t>> strings(1 + rng() % 40);
    SymbolStrings flat;
    for (auto& s : strings) {
      s.resize(1 + rng() % 6);
      for (auto& symbol : s) symbol = static_cast<uint32_t>(rng() % alphabet);
      flat.add(s);
    }
    std::vector<uint32_t> rank;
    const uint32_t distinct = lexicographic_ranks(flat, alphabet, rank, scratch, work);
    std::vector<std::vector<uint32_t>> sorted = strings;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ASSERT_EQ(distinct, sorted.size());
    for (size_t i = 0; i < strings.size(); ++i) {
      const auto at = std::lower_bound(sorted.begin(), sorted.end(), strings[i]) - sorted.begin();
      ASSERT_EQ(rank[i], static_cast<uint32_t>(at));
    }
  }
}

}  // namespace

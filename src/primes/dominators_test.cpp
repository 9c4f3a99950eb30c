// Dominator trees against their definition.
#include "primes/dominators.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "primes/live_ancestors.h"

namespace {

// d dominates v when v cannot be reached from the root with d taken out.
bool dominates(const ArcLists& g, uint32_t root, uint32_t d, uint32_t v) {
  if (d == root || d == v) return true;
  std::vector<bool> seen(g.vertex_count(), false);
  std::vector<uint32_t> stack{root};
  seen[root] = seen[d] = true;
  while (!stack.empty()) {
    const uint32_t u = stack.back();
    stack.pop_back();
    if (u == v) return false;
    for (const uint32_t w : g.of(u)) {
      if (!seen[w]) {
        seen[w] = true;
        stack.push_back(w);
      }
    }
  }
  return true;
}

// Random graphs whose every vertex the root reaches, through a random
// spanning path, then arcs anywhere, back arcs and cycles included.
TEST(Dominators, ImmediateDominatorsAreTheNearestStrictOnes) {
  std::mt19937 rng(4);
  for (int round = 0; round < 400; ++round) {
    const uint32_t n = 2 + static_cast<uint32_t>(rng() % 25);
    ArcLists g;
    std::vector<std::vector<uint32_t>> out(n);
    for (uint32_t v = 1; v < n; ++v) out[rng() % v].push_back(v);
    const uint32_t extra = static_cast<uint32_t>(rng() % (2 * n));
    for (uint32_t i = 0; i < extra; ++i) out[rng() % n].push_back(static_cast<uint32_t>(rng() % n));
    g.first.assign(1, 0);
    for (const auto& list : out) {
      g.heads.insert(g.heads.end(), list.begin(), list.end());
      g.first.push_back(static_cast<uint32_t>(g.heads.size()));
    }
    PrimeWork work;
    const std::vector<uint32_t> idom = immediate_dominators(g, reversed(g), 0, work);
    ASSERT_EQ(idom[0], kNoVertex);
    for (uint32_t v = 1; v < n; ++v) {
      const uint32_t d = idom[v];
      ASSERT_NE(d, v);
      ASSERT_TRUE(dominates(g, 0, d, v)) << "round " << round << " vertex " << v;
      // Every strict dominator of v dominates idom(v).
      for (uint32_t other = 0; other < n; ++other) {
        if (other != v && dominates(g, 0, other, v)) {
          ASSERT_TRUE(dominates(g, 0, other, d));
        }
      }
    }
  }
}

}  // namespace

// The prime decomposition's work on the shapes that make a naive search
// quadratic: within the bound, and not growing faster than the graph.
// Only builds that count the work (debug) can check it.
#include "primes/prime_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "primes/prime_decomposition.h"

namespace {

struct Shape {
  std::string name;
  std::function<GraphData(uint32_t)> make;
};

GraphData arcs_of(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>>& arcs) {
  GraphData g{n, {}};
  for (const auto& [u, v] : arcs)
    g.arcs.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  return g;
}

const std::vector<Shape> kShapes = {
    // The last block jumps back to every block: each entry's exit is dead.
    {"jump_back_to_every_block",
     [](uint32_t n) {
       std::vector<std::pair<uint32_t, uint32_t>> arcs;
       for (uint32_t v = 1; v + 1 < n; ++v) arcs.emplace_back(v, v + 1);
       for (uint32_t v = 1; v + 1 < n; ++v) arcs.emplace_back(n - 1, v);
       arcs.emplace_back(n - 1, n);
       return arcs_of(n, arcs);
     }},
    // Early returns: regions n deep, a condition n long.
    {"early_returns",
     [](uint32_t n) {
       std::vector<std::pair<uint32_t, uint32_t>> arcs;
       for (uint32_t v = 1; v + 1 < n; ++v) arcs.insert(arcs.end(), {{v, v + 1}, {v, n}});
       arcs.emplace_back(n - 1, n);
       return arcs_of(n, arcs);
     }},
    // While loops nested n / 2 deep, each test also jumping out of all.
    {"loops_breaking_out",
     [](uint32_t n) {
       const uint32_t depth = (n - 3) / 2, body = 2 + 2 * depth, end = body + 1;
       std::vector<std::pair<uint32_t, uint32_t>> arcs{{1, 2}};
       for (uint32_t i = 0; i < depth; ++i) {
         const uint32_t h = 2 + i, x = 2 + depth + i;
         arcs.insert(
             arcs.end(),
             {{h, i + 1 < depth ? h + 1 : body}, {h, x}, {h, end}, {x, i > 0 ? h - 1 : end}});
       }
       arcs.emplace_back(body, 1 + depth);
       return arcs_of(end, arcs);
     }},
    // A case of sqrt(n) branches of nested whiles that differ at their end.
    {"case_of_deep_nests",
     [](uint32_t n) {
       std::vector<std::pair<uint32_t, uint32_t>> arcs;
       uint32_t next = 3;
       uint32_t width = 3;
       while (width * width < n) ++width;
       for (uint32_t b = 0; b < width; ++b) {
         uint32_t h = next++, out = 2;
         arcs.emplace_back(1, h);
         for (uint32_t level = 0; level < width / 2; ++level) {
           const uint32_t inner = next++;
           arcs.insert(arcs.end(), {{h, inner}, {h, out}});
           out = h;
           h = inner;
         }
         const uint32_t body = next++;
         arcs.insert(arcs.end(), {{h, body}, {h, out}, {body, h}});
         if (b % 2 == 1) arcs.emplace_back(body, out);
       }
       return arcs_of(next - 1, arcs);
     }},
};

TEST(PrimeWork, StaysLinearOnAdversarialShapes) {
  if (!kCountsPrimeWork) GTEST_SKIP() << "this build does not count the work";
  for (const Shape& shape : kShapes) {
    double per_element[2] = {0, 0};
    for (int size = 0; size < 2; ++size) {
      const GraphData g = shape.make(size == 0 ? 4000 : 16000);
      const uint64_t n = g.vertex_count, m = g.arcs.size();
      for (const bool fold : {true, false}) {
        const PrimeDecomposition d = decompose_primes(g, {.fold_conditions = fold});
        EXPECT_LE(d.work, PrimeWork::bound(n, m)) << shape.name;
        per_element[size] = std::max(per_element[size],
                                     static_cast<double>(d.work) / static_cast<double>(n + m + 1));
      }
    }
    // Four times the graph, about the same work per vertex and arc.
    EXPECT_LT(per_element[1], 1.2 * per_element[0]) << shape.name;
  }
}

}  // namespace

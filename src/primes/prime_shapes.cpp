#include "primes/prime_shapes.h"

#include <cassert>
#include <utility>

namespace {

// The arcs among the blocks s = 0, b = 1, c = 2 and t (3 or 2), one bit
// each, for the templates of three and four blocks.
constexpr uint32_t bit(uint32_t from, uint32_t to) { return 1u << (from * 4 + to); }

}  // namespace

RegionShape classify_region(uint32_t k, std::span<const uint32_t> first,
                            std::span<const uint32_t> heads) {
  assert(k >= 3 && first.size() == size_t{k} + 1 && "a region and its exit");
  const uint32_t a = static_cast<uint32_t>(heads.size());
  const auto degree = [&](uint32_t v) { return first[v + 1] - first[v]; };
  if (k <= 4) {
    uint32_t arcs = 0;
    for (uint32_t v = 0; v + 1 < k; ++v) {
      for (uint32_t i = first[v]; i < first[v + 1]; ++i) arcs |= bit(v, heads[i]);
    }
    if (k == 3) {
      constexpr uint32_t s = 0, b = 1, t = 2;
      if (arcs == (bit(s, b) | bit(b, t))) return {.sequence = true};
      if (arcs == (bit(s, b) | bit(s, t) | bit(b, t))) return {.name = PrimeName::kD0};
      if (arcs == (bit(s, b) | bit(b, s) | bit(s, t))) return {.name = PrimeName::kD2};
      if (arcs == (bit(s, b) | bit(b, s) | bit(b, t))) return {.name = PrimeName::kD3};
      return {};
    }
    // Four blocks: each template is tried with both labellings of the
    // middle blocks 1 and 2.
    constexpr uint32_t s = 0, t = 3;
    for (const auto& [b, c] : {std::pair<uint32_t, uint32_t>{1, 2}, {2, 1}}) {
      if (arcs == (bit(s, b) | bit(s, c) | bit(b, t) | bit(c, t))) return {.name = PrimeName::kD1};
      if (arcs == (bit(s, b) | bit(b, c) | bit(c, s) | bit(b, t))) return {.name = PrimeName::kD4};
      if (arcs == (bit(s, c) | bit(c, b) | bit(b, s) | bit(s, t) | bit(c, t))) {
        return {.name = PrimeName::kL2};
      }
      if (arcs == (bit(s, b) | bit(s, c) | bit(s, t) | bit(b, t) | bit(c, t))) {
        return {.name = PrimeName::kCase, .branches = 3};
      }
    }
    return {};
  }
  // A star: the entry leads to every middle block, and perhaps to the exit,
  // and each middle block to the exit alone.
  const uint32_t middle = k - 2;
  const uint32_t fan = degree(0);
  if (fan != middle && fan != middle + 1) return {};
  for (uint32_t v = 1; v <= middle; ++v) {
    if (degree(v) != 1 || heads[first[v]] != k - 1) return {};
  }
  // Every block lies on a path from the entry, and no arc is repeated: the
  // entry leads to each middle block, and to the exit when it has one more.
  assert(a == fan + middle);
  (void)a;
  return {.name = PrimeName::kCase, .branches = fan};
}

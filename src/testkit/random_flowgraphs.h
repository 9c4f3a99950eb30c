// Random flow graphs for the prime decomposition's tests: arbitrary arcs,
// structured programs with jumps, and the same graph renumbered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "io/graph_data.h"

/// n blocks and m arcs drawn uniformly: every rule of the input gets used
/// (unreachable blocks, arcs to themselves, repeats, sinks, closed loops).
inline GraphData random_graph(uint32_t n, uint32_t m, std::mt19937& rng) {
  std::uniform_int_distribution<uint32_t> block(1, n);
  GraphData g{n, {}};
  for (uint32_t i = 0; i < m; ++i) {
    g.arcs.push_back({static_cast<uint16_t>(block(rng)), static_cast<uint16_t>(block(rng))});
  }
  return g;
}

/// A structured program of about `size` blocks (sequences, if-thens,
/// if-then-elses, cases, while and repeat loops, nested at random), then
/// `jumps` arcs added between random blocks: breaks, early returns, jumps
/// into loops and branches.
inline GraphData random_program(uint32_t size, uint32_t jumps, std::mt19937& rng) {
  GraphData g{1, {}};
  const auto block = [&] { return static_cast<uint16_t>(++g.vertex_count); };
  const auto arc = [&](uint16_t u, uint16_t v) { g.arcs.push_back({u, v}); };
  // Each pending piece: a block to expand into a structure leading to `exit`.
  struct Piece {
    uint16_t entry, exit;
  };
  std::vector<Piece> pending{{1, block()}};
  std::uniform_int_distribution<int> kind(0, 6);
  while (!pending.empty()) {
    const Piece p = pending.back();
    pending.pop_back();
    if (g.vertex_count + 4 > size) {
      arc(p.entry, p.exit);
      continue;
    }
    switch (kind(rng)) {
      case 0: {  // statement; rest
        const uint16_t b = block();
        arc(p.entry, b);
        pending.push_back({b, p.exit});
        break;
      }
      case 1: {  // if-then
        const uint16_t b = block();
        arc(p.entry, b);
        arc(p.entry, p.exit);
        pending.push_back({b, p.exit});
        break;
      }
      case 2: {  // if-then-else
        const uint16_t b = block(), c = block();
        arc(p.entry, b);
        arc(p.entry, c);
        pending.push_back({b, p.exit});
        pending.push_back({c, p.exit});
        break;
      }
      case 3: {  // case of three
        for (int i = 0; i < 3; ++i) {
          const uint16_t b = block();
          arc(p.entry, b);
          pending.push_back({b, p.exit});
        }
        break;
      }
      case 4: {  // while: the entry tests, the body returns to it
        const uint16_t b = block();
        arc(p.entry, b);
        arc(p.entry, p.exit);
        pending.push_back({b, p.entry});
        break;
      }
      case 5: {  // repeat: a body, then a test that returns or goes on
        const uint16_t t = block();
        arc(t, p.entry);
        arc(t, p.exit);
        const uint16_t body = block();
        arc(p.entry, body);
        pending.push_back({body, t});
        break;
      }
      default: {  // a sequence of two pieces
        const uint16_t middle = block();
        pending.push_back({p.entry, middle});
        pending.push_back({middle, p.exit});
        break;
      }
    }
  }
  std::uniform_int_distribution<uint32_t> any(1, g.vertex_count);
  for (uint32_t i = 0; i < jumps; ++i) {
    arc(static_cast<uint16_t>(any(rng)), static_cast<uint16_t>(any(rng)));
  }
  return g;
}

/// The same graph with blocks 2..n renumbered at random and the arcs in a
/// random order; `old_of[v]` receives the old number of new block v.
inline GraphData renumbered(const GraphData& g, std::mt19937& rng, std::vector<uint32_t>& old_of) {
  std::vector<uint32_t> new_of(size_t{g.vertex_count} + 1);
  std::iota(new_of.begin(), new_of.end(), 0);
  std::shuffle(new_of.begin() + 2, new_of.end(), rng);
  old_of.assign(new_of.size(), 0);
  for (uint32_t v = 1; v <= g.vertex_count; ++v) old_of[new_of[v]] = v;
  GraphData r{g.vertex_count, {}};
  for (const Arc& a : g.arcs) {
    r.arcs.push_back({static_cast<uint16_t>(new_of[a.from]), static_cast<uint16_t>(new_of[a.to])});
  }
  std::shuffle(r.arcs.begin(), r.arcs.end(), rng);
  return r;
}

// A stable digest of a function's graph, to know it again in a later run.
#pragma once

#include <cstdint>
#include <string>

#include "io/graph_data.h"

/// 64-bit FNV-1a over the vertex count and the arcs in order, as 16 hex
/// digits: the same graph gives the same digest on every machine and run;
/// names and lines play no part, so a function moved in its file keeps it.
inline std::string graph_hash(const GraphData& graph) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto mix = [&h](uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      h ^= (value >> (8 * i)) & 0xFFu;
      h *= 0x100000001b3ull;
    }
  };
  mix(graph.vertex_count);
  for (const Arc& arc : graph.arcs) {
    mix(arc.from);
    mix(arc.to);
  }
  static const char* const kHex = "0123456789abcdef";
  std::string digits(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) digits[static_cast<size_t>(i)] = kHex[h & 0xF];
  return digits;
}

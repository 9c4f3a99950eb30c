// A flow graph as a reader returns it: the vertex count and the arcs in input order.
#pragma once

#include <cstdint>
#include <vector>

/// Vertex and finishing numbers are 16-bit.
inline constexpr uint32_t kMaxVertices = 65535;

/// The arc from -> to, between 1-based vertex numbers.
struct Arc {
  uint16_t from;
  uint16_t to;
  bool operator==(const Arc&) const = default;
};

/// What every reader returns: vertices 1..vertex_count, and arcs whose ends
/// lie in that range, in the order the input gives them.
struct GraphData {
  uint32_t vertex_count = 0;
  std::vector<Arc> arcs;
};

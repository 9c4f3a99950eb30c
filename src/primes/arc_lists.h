// Arc lists in one block: the successors (or the predecessors) of every
// vertex of a flowgraph, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The arcs of vertices 0..n-1, grouped by vertex: vertex v's list is
/// heads[first[v] .. first[v + 1]). A list keeps the order it was built in.
struct ArcLists {
  std::vector<uint32_t> first{0};  ///< n + 1 offsets into heads
  std::vector<uint32_t> heads;     ///< the other end of each arc

  uint32_t vertex_count() const { return static_cast<uint32_t>(first.size() - 1); }
  size_t arc_count() const { return heads.size(); }
  std::span<const uint32_t> of(uint32_t v) const {
    return {heads.data() + first[v], heads.data() + first[v + 1]};
  }
  uint32_t degree(uint32_t v) const { return first[v + 1] - first[v]; }
};

/// The same arcs listed at their other ends: for each vertex, the vertices
/// with an arc to it, in the order of those arcs in `lists`. When `arc_of` is
/// given, it receives for every entry of the result the position in
/// lists.heads of the arc it stands for.
ArcLists reversed(const ArcLists& lists, std::vector<uint32_t>* arc_of = nullptr);

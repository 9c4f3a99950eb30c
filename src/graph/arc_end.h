// One end of an arc in a neighbour list: whom it names and where the other end lies.
#pragma once

#include <cstdint>

class Vertex;

/// Where an arc's entry at the other end lies, or none.
inline constexpr uint32_t kNoTwin = UINT32_MAX;

/// The identity of a successor list. A predecessor entry names the list its
/// arc lies in rather than the vertex, so that a contraction can hand a whole
/// list to another vertex at once: every predecessor entry of its arcs then
/// names the new owner without being touched. A list that is dropped leaves
/// its cell behind; predecessor entries that still name it go on naming its
/// last owner. A list's cell lies in the record of the vertex that made the
/// list, which outlives every entry that names it.
struct ListCell {
  Vertex* owner = nullptr;
};

/// One entry of either list: whom it names (nothing once erased, a hole) and
/// the position of the arc's entry at the other end (kNoTwin when the arc has
/// none there). A successor entry names its target; a predecessor entry names
/// the cell of the successor list that holds its arc or, for an arc that no
/// list holds any longer, its source directly, told apart by the lowest bit
/// of the reference, which the alignment of records and cells leaves free.
/// Packed to 12 bytes, not padded to 16: two entries per arc are most of a
/// run's memory on arc-heavy graphs.
#pragma pack(push, 4)
class ArcEnd {
 public:
  static ArcEnd to_target(const Vertex* target, uint32_t twin) {
    return ArcEnd(reinterpret_cast<uintptr_t>(target), twin);
  }
  static ArcEnd from_list(const ListCell* cell, uint32_t twin) {
    return ArcEnd(reinterpret_cast<uintptr_t>(cell), twin);
  }
  /// A predecessor entry for an arc that has no successor entry.
  static ArcEnd from_source(const Vertex* source) {
    return ArcEnd(reinterpret_cast<uintptr_t>(source) | kNamesVertex, kNoTwin);
  }

  bool is_hole() const { return ref_ == 0; }
  void make_hole() { ref_ = 0; }
  /// The vertex a successor entry leads to.
  Vertex* target() const { return reinterpret_cast<Vertex*>(ref_); }
  /// The vertex a predecessor entry comes from.
  Vertex* source() const {
    if (ref_ & kNamesVertex) return reinterpret_cast<Vertex*>(ref_ & ~kNamesVertex);
    return reinterpret_cast<const ListCell*>(ref_)->owner;
  }
  /// Whether a predecessor entry names this list's cell.
  bool names_list(const ListCell* cell) const { return ref_ == reinterpret_cast<uintptr_t>(cell); }

  uint32_t twin;

 private:
  static constexpr uintptr_t kNamesVertex = 1;
  ArcEnd(uintptr_t ref, uint32_t twin_position) : twin(twin_position), ref_(ref) {}
  uintptr_t ref_;
};
#pragma pack(pop)
static_assert(sizeof(ArcEnd) == 12, "an entry is a reference and a position, unpadded");
static_assert(alignof(ListCell) >= 2, "a cell's address leaves the lowest bit free");

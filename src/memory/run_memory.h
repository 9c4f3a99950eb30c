// What a run sets aside ahead of need, decided once from the process's limits.
#pragma once

#include <cstddef>
#include <cstdint>

/// Setting memory aside in large pieces saves a run the cost of growing its
/// lists by copies and of faulting in small pages. Under a limit on address
/// space or data size (`ulimit -v`, `-d`) memory set aside counts against
/// what the graph itself needs, so a run under a limit sets none aside: a
/// graph that fits must still fit.
class RunMemory {
 public:
  /// Asks the process's limits once.
  static RunMemory probe();
  /// A run that sets nothing aside, as under a limit.
  static RunMemory frugal() { return RunMemory(/*limited=*/true); }

  bool sets_aside() const { return !limited_; }

  /// Arcs worth reserving room for in an input of this many bytes still to
  /// read, bounded, since the arc list may stop long before the input does.
  size_t arc_room(uint64_t input_bytes) const;

  /// Text pieces worth reserving for a graph of this many vertices.
  size_t text_pieces(size_t vertices) const { return limited_ ? 0 : vertices; }

 private:
  explicit RunMemory(bool limited) : limited_(limited) {}
  bool limited_;
};

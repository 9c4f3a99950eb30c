// The ordered neighbour list of one vertex, with removals that can wait.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "graph/arena.h"

class Vertex;

/// Neighbour handles in arc order; a repeated entry stands for a parallel arc.
/// The handles do not own: the vertex list keeps every vertex for the run.
///
/// Besides removing an entry at once, a caller that knows an entry is present
/// can queue its removal: the first occurrence goes when the list is next
/// read. Queued removals applied together cost one pass over the list, so
/// detaching many vertices from one long list is not quadratic. The size
/// counts them as gone already.
class NeighborList {
 public:
  using Entries = std::vector<Vertex*, ArenaAllocator<Vertex*>>;
  using const_iterator = Entries::const_iterator;

  /// Entries live in `arena` when given (the graph's), else on the heap.
  explicit NeighborList(Arena* arena = nullptr) : entries_(ArenaAllocator<Vertex*>(arena)) {}

  size_t size() const { return entries_.size() - (pending_ ? pending_->size() : 0); }
  bool empty() const { return size() == 0; }
  Vertex* operator[](size_t i) const { return settled()[i]; }
  Vertex* front() const { return settled().front(); }
  Vertex* back() const { return settled().back(); }
  const_iterator begin() const { return settled().begin(); }
  const_iterator end() const { return settled().end(); }
  const Entries& entries() const { return settled(); }

  void push_back(Vertex* v) { entries_.push_back(v); }
  template <typename It>
  void assign(It first, It last);
  void clear();
  void reserve(size_t n) { entries_.reserve(n); }
  void shrink_to_fit() { entries_.shrink_to_fit(); }
  size_t capacity() const { return entries_.capacity(); }

  /// Erases the first occurrence of v now; false when there is none.
  bool erase_first(const Vertex* v);
  /// Erases the first occurrence of v, now when that is cheap, else on the
  /// next read. Precondition: counting the queued erasures as done, the list
  /// still holds v.
  void erase_first_later(Vertex* v);
  /// Erases every entry for which pred(entry) holds, keeping the others' order.
  template <typename Pred>
  void erase_if(Pred pred);

  /// Sorts the entries with a strict weak order on vertices.
  template <typename Less>
  void sort(Less less);

 private:
  const Entries& settled() const {
    if (pending_) settle();
    return entries_;
  }
  void settle() const;

  // Queued erasures are applied on the next read, which is logically const.
  // Only long lists queue them, so the queue is made only when needed.
  mutable Entries entries_;
  mutable std::unique_ptr<std::vector<Vertex*>> pending_;
};

template <typename It>
void NeighborList::assign(It first, It last) {
  pending_.reset();
  entries_.assign(first, last);
}

template <typename Pred>
void NeighborList::erase_if(Pred pred) {
  settle();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), pred), entries_.end());
}

template <typename Less>
void NeighborList::sort(Less less) {
  settle();
  std::sort(entries_.begin(), entries_.end(), less);
}

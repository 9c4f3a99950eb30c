// The two ends of a vertex's arcs: its successors in arc order, its predecessors.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "graph/arc_end.h"
#include "memory/run_work.h"

class Vertex;

/// A bookmark that is not set.
inline constexpr uint32_t kNoPlace = UINT32_MAX;

/// The mechanics both lists share. Entries keep their positions until the
/// list is compacted, so that the other end of an arc can find its entry in
/// constant time. An erased entry stays behind as a hole; the front is kept
/// on a live entry, and the list is compacted once it holds more holes than
/// entries, which costs at most two moves per erased entry. So every read,
/// holes skipped, costs at most twice the entries it reads.
class ArcEndArray {
 public:
  ArcEndArray() = default;
  ArcEndArray(const ArcEndArray&) = delete;
  ArcEndArray& operator=(const ArcEndArray&) = delete;
  ~ArcEndArray() {
    live_ = 0;  // whatever is left goes with the room
    release();
  }

  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }

  /// Positions: begin() is live (or end()), and next(p) is the live position after p.
  uint32_t first_position() const { return begin_; }
  uint32_t end_position() const { return end_; }
  uint32_t next_position(uint32_t p) const {
    const uint32_t from = p;
    do {
      ++p;
    } while (p < end_ && entries_[p].is_hole());
    RunWork::count(p - from);
    return p;
  }
  ArcEnd& at(uint32_t p) { return entries_[p]; }
  const ArcEnd& at(uint32_t p) const { return entries_[p]; }
  /// The live position of the i-th entry: O(i + holes before it).
  uint32_t position_of(size_t i) const {
    uint32_t p = begin_;
    for (; i > 0; --i) p = next_position(p);
    return p;
  }

  /// Room for `entries` entries in all without moving.
  void reserve(size_t entries);
  /// Appends an entry and returns its position.
  uint32_t append(ArcEnd link) {
    if (end_ == capacity_) reserve(grown_capacity());
    entries_[end_] = link;
    ++live_;
    return end_++;
  }
  /// Frees the room. Precondition: no live entry is left.
  void release();
  /// Allocated room, counted in entries.
  size_t capacity() const { return capacity_; }
  bool has_room() const { return entries_ != nullptr; }
  /// Takes `capacity` entries of room that the caller carved for it.
  /// Precondition: the list has no room yet.
  void adopt_room(ArcEnd* room, uint32_t capacity) {
    assert(entries_ == nullptr && "adopting room over room");
    entries_ = room;
    capacity_ = capacity;
  }

 protected:
  /// Appends `count` entries for the caller to fill before the list is next
  /// read, and returns the position of the first.
  uint32_t append_unset(uint32_t count) {
    reserve(size_t{end_} + count);
    const uint32_t p = end_;
    end_ += count;
    live_ += count;
    return p;
  }
  ArcEnd* data() { return entries_; }

  /// Makes p a hole, leaving the front and the holes to a compaction that
  /// must follow before the list is read again.
  void hollow(uint32_t p) {
    RunWork::count(1);
    entries_[p].make_hole();
    --live_;
  }
  /// Makes p a hole and keeps the front live. Returns true when the list
  /// should now be compacted.
  bool erase_position(uint32_t p) {
    assert(p >= begin_ && p < end_ && !entries_[p].is_hole() && "erasing a live entry");
    RunWork::count(1);
    entries_[p].make_hole();
    --live_;
    if (p == begin_) begin_ = next_position(p);
    if (live_ == 0) {
      begin_ = end_ = 0;  // nothing to move
      return false;
    }
    return end_ - begin_ > 2 * live_;
  }
  /// Moves the live entries to the front, in order, and calls moved(link,
  /// old position, new position) for each entry that moved. A place kept in
  /// `*place` (a live position, a hole's, or kNoPlace) is moved to where the
  /// first live entry at or after it goes, or to kNoPlace when none follows.
  template <typename Moved>
  void compact(Moved moved, uint32_t* place = nullptr) {
    RunWork::count(end_ - begin_);
    uint32_t out = 0;
    uint32_t kept = kNoPlace;
    const uint32_t old_place = place == nullptr ? kNoPlace : *place;
    for (uint32_t p = begin_; p < end_; ++p) {
      if (entries_[p].is_hole()) continue;
      if (kept == kNoPlace && old_place != kNoPlace && p >= old_place) kept = out;
      if (p != out) {
        entries_[out] = entries_[p];
        moved(entries_[out], p, out);
      }
      ++out;
    }
    begin_ = 0;
    end_ = out;
    if (place != nullptr) *place = kept;
  }
  /// Takes another list's entries and room; the other is left empty.
  void take_room_of(ArcEndArray& other) {
    std::swap(entries_, other.entries_);
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(live_, other.live_);
    std::swap(capacity_, other.capacity_);
  }
  void forget_entries() {
    begin_ = end_ = 0;
    live_ = 0;
  }

 private:
  size_t grown_capacity() const { return capacity_ < 2 ? 2 : size_t{capacity_} * 2; }

  ArcEnd* entries_ = nullptr;
  uint32_t begin_ = 0;
  uint32_t end_ = 0;
  uint32_t live_ = 0;
  uint32_t capacity_ = 0;
};

/// Reads the live entries of a list in order as vertices.
template <typename List>
class NeighborIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Vertex*;
  using difference_type = std::ptrdiff_t;
  using pointer = Vertex* const*;
  using reference = Vertex*;

  NeighborIterator(const List* list, uint32_t p) : list_(list), p_(p) {}
  Vertex* operator*() const { return list_->vertex_at(p_); }
  NeighborIterator& operator++() {
    p_ = list_->next_position(p_);
    return *this;
  }
  NeighborIterator operator++(int) {
    NeighborIterator before = *this;
    ++*this;
    return before;
  }
  bool operator!=(const NeighborIterator& other) const { return p_ != other.p_; }
  bool operator==(const NeighborIterator& other) const { return p_ == other.p_; }
  uint32_t position() const { return p_; }

 private:
  const List* list_;
  uint32_t p_;
};

/// A vertex's successors, in arc order; a repeated entry stands for a
/// parallel arc. The list has a cell, its identity, while it has entries.
class SuccessorList : public ArcEndArray {
 public:
  using const_iterator = NeighborIterator<SuccessorList>;

  SuccessorList() = default;

  Vertex* vertex_at(uint32_t p) const { return at(p).target(); }
  Vertex* front() const { return vertex_at(first_position()); }
  Vertex* operator[](size_t i) const { return vertex_at(position_of(i)); }
  const_iterator begin() const { return {this, first_position()}; }
  const_iterator end() const { return {this, end_position()}; }

  ListCell* cell() const { return cell_; }

  /// A place that a reader of the list keeps between reads: the live entry
  /// the bookmark was set on or, once that entry is erased, the first live
  /// entry after it. It stays with the entries when the list is compacted
  /// and when it is handed to another vertex; sorting or emptying the list
  /// clears it. Returns end_position() when it is not set or no live entry
  /// follows it. Holes passed are not passed again.
  uint32_t bookmark() {
    if (bookmark_ == kNoPlace) return end_position();
    uint32_t p = std::max(bookmark_, first_position());
    const uint32_t from = p;
    while (p < end_position() && at(p).is_hole()) ++p;
    RunWork::count(p - from);
    bookmark_ = p < end_position() ? p : kNoPlace;
    return p;
  }
  /// Sets the bookmark on the live position p.
  void set_bookmark(uint32_t p) {
    assert(p >= first_position() && p < end_position() && !at(p).is_hole() &&
           "a bookmark is set on a live entry");
    bookmark_ = p;
  }

  /// Sorts the entries with a strict weak order on vertices.
  void sort(bool (*less)(const Vertex*, const Vertex*));

 private:
  friend struct ArcStore;
  ListCell* cell_ = nullptr;  // the list's identity, while it has one
  ListCell home_;             // the identity of the first list this vertex makes
  /// Entries whose arc has no predecessor entry: only a bare
  /// remove_in_neighbor leaves such arcs.
  uint32_t unmatched_ = 0;
  uint32_t bookmark_ = kNoPlace;
};

/// A vertex's predecessors: one entry per arc into it, in no order that the
/// decomposition relies on. An entry names the cell of the successor list
/// that holds its arc, or, for an arc that no list holds any longer, a
/// vertex directly.
class PredecessorList : public ArcEndArray {
 public:
  using const_iterator = NeighborIterator<PredecessorList>;

  PredecessorList() = default;

  Vertex* vertex_at(uint32_t p) const { return at(p).source(); }
  Vertex* front() const { return vertex_at(first_position()); }
  const_iterator begin() const { return {this, first_position()}; }
  const_iterator end() const { return {this, end_position()}; }

 private:
  friend struct ArcStore;
};

/// The first live position of `list` whose entry stands for v, or the end.
template <typename List>
uint32_t first_position_of(const List& list, const Vertex* v) {
  uint32_t p = list.first_position();
  while (p < list.end_position() && list.vertex_at(p) != v) p = list.next_position(p);
  return p;
}

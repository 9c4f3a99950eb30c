// The ordered neighbour list of one vertex, with removals that can wait.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class Vertex;

/// Neighbour handles in arc order; a repeated entry stands for a parallel arc.
/// The handles do not own: the vertex list keeps every vertex for the run.
///
/// Most statements and decisions have one or two neighbours on each side, so
/// up to two entries live in the list itself and cost no allocation.
///
/// Besides removing an entry at once, a caller that knows an entry is present
/// can queue its removal: the first occurrence goes when the list is next
/// read. Queued removals applied together cost one pass over the list, so
/// detaching many vertices from one long list is not quadratic. The size
/// counts them as gone already.
class NeighborList {
 public:
  using const_iterator = Vertex* const*;

  NeighborList() = default;
  ~NeighborList() {
    if (!is_inline()) release_room();  // most lists never leave the record
  }
  NeighborList(const NeighborList&) = delete;
  NeighborList& operator=(const NeighborList&) = delete;

  size_t size() const { return stored_ - queued(); }
  bool empty() const { return size() == 0; }
  Vertex* operator[](size_t i) const { return settled()[i]; }
  Vertex* front() const { return settled()[0]; }
  // Settled first: stored_ counts queued erasures until then.
  Vertex* back() const {
    Vertex* const* entries = settled();
    return entries[stored_ - 1];
  }
  const_iterator begin() const { return settled(); }
  const_iterator end() const {
    Vertex* const* entries = settled();
    return entries + stored_;
  }
  std::span<Vertex* const> entries() const { return {settled(), stored_}; }
  /// Asks the processor for the entries ahead of a later read.
  void prefetch() const { __builtin_prefetch(data()); }

  void push_back(Vertex* v) {
    if (stored_ == capacity_) grow(size_t{stored_} + 1);
    data()[stored_++] = v;
  }
  /// Appends `count` entries left for the caller to fill, and returns where
  /// they start. They must be filled before the list is next read.
  Vertex** append_unset(size_t count) {
    reserve(size_t{stored_} + count);
    Vertex** room = data() + stored_;
    stored_ += static_cast<uint32_t>(count);
    return room;
  }
  template <typename It>
  void assign(It first, It last);
  /// Empties the list; allocated room is kept.
  void clear() {
    if (!is_inline()) drop_queue();
    stored_ = 0;
  }
  void reserve(size_t n) {
    if (n > capacity_) grow(n);
  }
  /// Gives back allocated room beyond the length.
  void shrink_to_fit();
  /// Entries that fit in allocated memory: 0 while they fit in the list itself.
  size_t capacity() const { return is_inline() ? 0 : capacity_; }

  /// Erases the first occurrence of v now; false when there is none.
  bool erase_first(const Vertex* v);
  /// Erases the first occurrence of v, now when that is cheap, else on the
  /// next read. Precondition: counting the queued erasures as done, the list
  /// still holds v.
  void erase_first_later(Vertex* v) {
    // The usual list, in the record, is erased from at once.
    if (is_inline()) {
      const bool erased = erase_first_in_record(v);
      assert(erased && "a queued erasure found no entry");
      (void)erased;
      return;
    }
    erase_first_later_long(v);
  }
  /// Erases every entry for which pred(entry) holds, keeping the others' order.
  template <typename Pred>
  void erase_if(Pred pred);

  /// Sorts the entries with a strict weak order on vertices.
  template <typename Less>
  void sort(Less less);

 private:
  static constexpr uint32_t kInline = 2;
  using Queue = std::vector<Vertex*>;

  bool is_inline() const { return capacity_ == kInline; }
  Vertex** data() { return is_inline() ? inline_ : heap_.entries; }
  Vertex* const* data() const { return is_inline() ? inline_ : heap_.entries; }
  size_t queued() const { return !is_inline() && heap_.queue ? heap_.queue->size() : 0; }
  void grow(size_t at_least);
  void drop_queue();
  void release_room();
  /// Moves the entries to room for exactly `room` entries (inline when they fit).
  void move_to(size_t room);

  Vertex* const* settled() const {
    if (!is_inline() && heap_.queue) settle();
    return data();
  }
  void settle() const;
  void erase_first_later_long(Vertex* v);
  /// erase_first for a list that never left the record: the usual list, of
  /// one or two entries, compared in place.
  bool erase_first_in_record(const Vertex* v) {
    if (stored_ > 0 && inline_[0] == v) {
      inline_[0] = inline_[1];
      --stored_;
      return true;
    }
    if (stored_ > 1 && inline_[1] == v) {
      --stored_;
      return true;
    }
    return false;
  }

  // Queued erasures are applied on the next read, which is logically const.
  // Only long lists queue them, and those are never inline.
  mutable uint32_t stored_ = 0;  // entries held, queued erasures included
  uint32_t capacity_ = kInline;
  struct Heap {
    Vertex** entries;
    Queue* queue;
  };
  union {
    Vertex* inline_[kInline] = {};
    mutable Heap heap_;
  };
};

template <typename It>
void NeighborList::assign(It first, It last) {
  clear();
  reserve(static_cast<size_t>(std::distance(first, last)));
  Vertex** out = data();
  for (; first != last; ++first) *out++ = *first;
  stored_ = static_cast<uint32_t>(out - data());
}

template <typename Pred>
void NeighborList::erase_if(Pred pred) {
  settled();
  Vertex** entries = data();
  stored_ = static_cast<uint32_t>(std::remove_if(entries, entries + stored_, pred) - entries);
}

template <typename Less>
void NeighborList::sort(Less less) {
  settled();
  Vertex** entries = data();
  if (stored_ == 2) {  // the usual decision, ordered as std::sort orders two
    if (less(entries[1], entries[0])) std::swap(entries[0], entries[1]);
    return;
  }
  std::sort(entries, entries + stored_, less);
}

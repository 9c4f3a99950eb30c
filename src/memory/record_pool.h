// The pool that vertex records come from, and the allocator that reaches it.
#pragma once

#include <cstddef>

#include "memory/arena.h"

/// Records of one size handed out from large chunks, one allocation per chunk
/// instead of one per record, so that records made together lie together in
/// memory. A released record's memory is taken again by the next one.
class RecordPool {
 public:
  static constexpr size_t kAlignment = 16;

  /// Makes the next chunk at least this large.
  void expect(size_t bytes) { arena_.expect(bytes); }
  void* take(size_t bytes) {
    if (free_ != nullptr && bytes == free_bytes_) {
      FreeRecord* record = free_;
      free_ = record->next;
      return record;
    }
    return arena_.take(bytes, kAlignment);
  }
  void give_back(void* p, size_t bytes) noexcept {
    // Every record has the same size; a block of another size stays unused.
    if (free_ != nullptr && bytes != free_bytes_) return;
    free_bytes_ = bytes;
    free_ = new (p) FreeRecord{free_};
  }

 private:
  struct FreeRecord {
    FreeRecord* next;
  };
  Arena arena_;
  FreeRecord* free_ = nullptr;
  size_t free_bytes_ = 0;
};

/// The pool for the process. Never destroyed: records referred to from
/// objects with static storage may outlive any destruction order at exit.
RecordPool& record_pool();

/// A stateless allocator over record_pool(), so that a shared record's
/// control block carries no pointer to its allocator.
template <typename T>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  template <typename U>
  explicit PooledAllocator(const PooledAllocator<U>& /*other*/) {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= RecordPool::kAlignment, "records are aligned by the pool");
    return static_cast<T*>(record_pool().take(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { record_pool().give_back(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PooledAllocator<U>& /*other*/) const {
    return true;
  }
};

// Small objects of one type made and unmade by the thousand.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "memory/arena.h"

/// Objects carved from large chunks, a destroyed object's memory taken again
/// by the next one. One pool of a type serves the process.
template <typename T>
class ObjectPool {
 public:
  /// Makes the next chunk large enough for this many objects.
  void expect(size_t count) { arena_.expect(count * sizeof(Slot)); }

  template <typename... Args>
  T* make(Args&&... args) {
    void* p = free_;
    if (p != nullptr) {
      free_ = free_->next;
    } else {
      p = arena_.take(sizeof(Slot), alignof(Slot));
    }
    return new (p) T{std::forward<Args>(args)...};
  }
  void destroy(T* object) noexcept {
    object->~T();
    free_ = new (object) Slot{free_};
  }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  Arena arena_;
  Slot* free_ = nullptr;
};

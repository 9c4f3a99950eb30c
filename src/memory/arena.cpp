#include "memory/arena.h"

#include <sys/mman.h>

#include <bit>
#include <utility>

#include "memory/sanitizers.h"
#if ISOMORFISMO_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Under the leak checker, the arena's mappings are scanned like the heap:
// records and lists kept there point at heap blocks (a list's queue of
// erasures), which would otherwise look lost while still in use.
#if ISOMORFISMO_ADDRESS_SANITIZER
void scan_for_leaks(void* p, size_t bytes) { __lsan_register_root_region(p, bytes); }
void stop_scanning(void* p, size_t bytes) { __lsan_unregister_root_region(p, bytes); }
#else
void scan_for_leaks(void* /*p*/, size_t /*bytes*/) {}
void stop_scanning(void* /*p*/, size_t /*bytes*/) {}
#endif

size_t round_up(size_t bytes, size_t grain) { return (bytes + grain - 1) / grain * grain; }

}  // namespace

void Arena::ChunkDeleter::operator()(std::byte* p) const noexcept {
  stop_scanning(p, bytes);
  munmap(p, bytes);
}

std::byte* Arena::map(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  scan_for_leaks(p, bytes);
  std::unique_ptr<std::byte[], ChunkDeleter> chunk(static_cast<std::byte*>(p), ChunkDeleter{bytes});
  chunks_.push_back(std::move(chunk));
  return chunks_.back().get();
}

std::byte* Arena::new_chunk(size_t bytes) {
  // A page fault costs microseconds, and tens of thousands of vertices fill
  // thousands of small pages: a large chunk asks for huge pages instead. The
  // mapping is widened so that a huge-page boundary falls inside it.
  if (bytes >= kHugePageBytes) {
    if (std::byte* p = map(bytes + kHugePageBytes)) {
      std::byte* aligned =
          p + (round_up(reinterpret_cast<size_t>(p), kHugePageBytes) - reinterpret_cast<size_t>(p));
      madvise(aligned, bytes, MADV_HUGEPAGE);  // advice only: small pages still work
      return aligned;
    }
  }
  // A small chunk, or no room for the widening: small pages.
  std::byte* p = map(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* Arena::allocate(size_t bytes, size_t alignment) {
  bytes = round_up(bytes == 0 ? 1 : bytes, kGrain);
  if (alignment <= kGrain) {
    // The smallest class whose every block is large enough.
    const size_t wanted = static_cast<size_t>(std::bit_width((bytes - 1) / kGrain));
    if (wanted < free_.size() && free_[wanted] != nullptr) {
      FreeBlock* block = free_[wanted];
      free_[wanted] = block->next;
      return block;
    }
  }
  return bump(bytes, alignment);
}

void* Arena::bump(size_t bytes, size_t alignment) {
  const size_t padding =
      round_up(reinterpret_cast<size_t>(cursor_), alignment) - reinterpret_cast<size_t>(cursor_);
  if (cursor_ == nullptr || padding + bytes > left_) {
    size_t size = round_up(std::max(next_chunk_, bytes + alignment), kChunkBytes);
    if (size >= kHugePageBytes) size = round_up(size, kHugePageBytes);
    next_chunk_ = kChunkBytes;
    cursor_ = new_chunk(size);
    left_ = size;
    return bump(bytes, alignment);
  }
  void* p = cursor_ + padding;
  cursor_ += padding + bytes;
  left_ -= padding + bytes;
  return p;
}

void Arena::deallocate(void* p, size_t bytes) noexcept {
  bytes = round_up(bytes == 0 ? 1 : bytes, kGrain);
  // The largest class that this block can serve.
  const size_t cls = static_cast<size_t>(std::bit_width(bytes / kGrain)) - 1;
  if (cls >= free_.size()) return;
  auto* block = static_cast<FreeBlock*>(p);
  block->next = free_[cls];
  free_[cls] = block;
}

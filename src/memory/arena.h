// Bulk memory from large mappings, for records and lists made by the thousand.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

/// The size of a huge page, which the kernel fills at the cost of one fault.
inline constexpr size_t kHugePageBytes = 2 * 1024 * 1024;

/// Hands out memory from large chunks and takes freed blocks back by size
/// class, so building and rewriting a graph of tens of thousands of vertices
/// costs a few allocations instead of one per record and per list. Everything
/// goes back when the arena is destroyed.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  /// Makes the next chunk at least this large: a caller that knows how much
  /// it will need gets it in one piece.
  void expect(size_t bytes) { next_chunk_ = std::max(next_chunk_, bytes); }

  void* allocate(size_t bytes, size_t alignment = alignof(std::max_align_t));
  /// A block that is never given back, packed at its alignment alone: for
  /// records made all at once and released with the arena.
  void* take(size_t bytes, size_t alignment) {
    bytes = bytes == 0 ? alignment : (bytes + alignment - 1) & ~(alignment - 1);
    if (cursor_ != nullptr && reinterpret_cast<size_t>(cursor_) % alignment == 0 &&
        bytes <= left_) {
      void* p = cursor_;  // the usual case, kept inline: records of one size in a row
      cursor_ += bytes;
      left_ -= bytes;
      return p;
    }
    return bump(bytes, alignment);
  }
  /// Keeps the block for a later allocate of at most `bytes`. The block is
  /// one that allocate gave, or a piece of one that starts on a grain and
  /// spans whole grains.
  void deallocate(void* p, size_t bytes) noexcept;

  static constexpr size_t kGrain = 16;  // every block is a multiple of this

 private:
  static constexpr size_t kChunkBytes = 256 * 1024;

  struct FreeBlock {
    FreeBlock* next;
  };

  struct ChunkDeleter {
    size_t bytes;
    void operator()(std::byte* p) const noexcept;
  };
  std::byte* new_chunk(size_t bytes);
  void* bump(size_t bytes, size_t alignment);
  /// A fresh mapping owned by the arena, or nullptr when there is no room.
  std::byte* map(size_t bytes);

  std::vector<std::unique_ptr<std::byte[], ChunkDeleter>> chunks_;
  size_t next_chunk_ = kChunkBytes;
  std::byte* cursor_ = nullptr;
  size_t left_ = 0;
  std::array<FreeBlock*, 48> free_{};  // class c holds blocks of at least kGrain << c bytes
};

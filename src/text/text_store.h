// The store that texts are made of: pieces of bytes and joins of pieces.
// Only the text code itself uses it; it is visible so that building a text,
// a few steps per structure, inlines into its callers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace text_store {

// Lengths only decide emptiness and shortness, so a saturating 32-bit count
// is enough, and keeps a piece at 16 bytes.
inline constexpr uint32_t kUnbounded = std::numeric_limits<uint32_t>::max();
// Texts up to this many bytes are copied into one flat piece: short texts are
// common, and flat ones compare with one memcmp and write with one copy.
inline constexpr uint64_t kFlatLimit = 32;

struct Piece {
  uint32_t length;  // saturates at kUnbounded: a text can outgrow any counter
  uint32_t begin;   // bytes: offset into bytes; join: offset into children
  uint32_t count;   // number of bytes, or of children
  uint32_t height;  // 0 for bytes, else 1 + the tallest child
};

// Short byte runs recur all the time (")", "(2", ")(", ...): a small cache
// maps each to one shared piece instead of storing it again.
struct RunCache {
  struct Slot {
    uint64_t key = 0;  // the bytes, packed; 0 never matches a real run
    uint32_t piece = 0;
  };
  std::array<Slot, 1024> slots{};
};

/// Classes of pieces known to hold equal bytes, by union-find (union by
/// size, path halving): each question and each union costs O(α(pieces)).
/// Pieces that never met in a comparison have no entry.
class EqualPieces {
 public:
  bool same(uint32_t a, uint32_t b) {
    if (a == b) return true;
    if (a >= parent_.size() || b >= parent_.size()) return false;
    return find(a) == find(b);
  }
  /// The piece that stands for a's class: a itself while it has met no other.
  uint32_t representative(uint32_t a) { return a < parent_.size() ? find(a) : a; }
  void unite(uint32_t a, uint32_t b) {
    grow(std::max(a, b) + size_t{1});
    a = find(a);
    b = find(b);
    if (a == b) return;
    if (size_[a] < size_[b]) std::swap(a, b);
    parent_[b] = a;
    size_[a] += size_[b];
  }
  void clear() {
    parent_.clear();
    size_.clear();
  }

 private:
  uint32_t find(uint32_t x) {
    while (parent_[x] != x) {
      parent_[x] = parent_[parent_[x]];
      x = parent_[x];
    }
    return x;
  }
  void grow(size_t pieces) {
    for (size_t i = parent_.size(); i < pieces; ++i) {
      parent_.push_back(static_cast<uint32_t>(i));
      size_.push_back(1);
    }
  }
  std::vector<uint32_t> parent_;
  std::vector<uint32_t> size_;
};

// One side of a comparison: the pieces still to read, the next on top, and an
// offset into the top piece when that one holds bytes. An opened piece leaves
// a closing entry below its children, with the step at which it started, so
// that the end of a piece is seen. Only non-empty pieces are kept.
struct Cursor {
  struct Entry {
    uint32_t piece;
    bool closing;
    uint64_t start;  // for closing entries: the step at which the piece was opened
  };
  std::vector<Entry> entries;
  uint32_t offset = 0;
};

/// A table from 64-bit keys to small values, open addressing with linear
/// probing: comparisons look it up on every long reading, and a node per
/// entry would cost an allocation each. Key 0 is never stored (taken as 1).
template <typename Value>
class KeyTable {
 public:
  Value* find(uint64_t key) {
    if (slots_.empty()) return nullptr;
    key = key == 0 ? 1 : key;
    for (size_t i = index(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == 0) return nullptr;
    }
  }
  /// The value kept for `key`, and whether it was put there now.
  std::pair<Value*, bool> try_emplace(uint64_t key, Value value) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    key = key == 0 ? 1 : key;
    size_t i = index(key);
    for (; slots_[i].key != 0; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return {&slots_[i].value, false};
    }
    slots_[i] = {key, value};
    ++used_;
    return {&slots_[i].value, true};
  }
  void clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    Value value{};
  };
  size_t index(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const size_t capacity = old.empty() ? 64 : 2 * old.size();
    slots_.assign(capacity, Slot{});
    shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(capacity));
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != 0) try_emplace(slot.key, slot.value);
    }
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
  unsigned shift_ = 64;
};

struct Store {
  std::vector<Piece> pieces;
  std::vector<char> bytes;
  std::vector<uint32_t> children;
  std::vector<uint32_t> parts;  // builders' further parts; builders nest last in, first out
  RunCache runs;
  // Pieces found to hold the same bytes, as classes: pieces never change,
  // so neither does the answer, and two pieces equal to a third are equal to
  // each other without being compared.
  EqualPieces equal;
  // The order of two classes of pieces found unequal by a comparison that
  // read more than a few steps, keyed by their representatives, the smaller
  // first: sorting a case's branches compares the same two labels again and
  // again, and each reading may cost as much as the labels' common prefix.
  KeyTable<int8_t> known_order;
  // The same for two classes found to differ at a byte that lies inside both
  // (neither ends first), so that a comparison that meets the two side by
  // side, starting at one byte, knows the answer without reading on.
  KeyTable<int8_t> differ_inside;
  // Each piece's structure, once a comparison has needed it: the first piece
  // seen with the same bytes (for bytes) or the same children (for a join),
  // found through `structures`, a hash of either. Texts built alike from
  // different pieces, as every branch of a case builds its own, become one
  // class before they are compared. kUnknown for a piece not yet seen.
  static constexpr uint32_t kUnknown = UINT32_MAX;
  std::vector<uint32_t> canonical;
  KeyTable<uint32_t> structures;
  // The two sides of a comparison, kept for their capacity.
  Cursor left, right;

  Store() { reset(); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  void reset();
};

// The store a run installed on this thread, if any. A thread-local pointer
// rather than a store passed to every text operation: texts are built a few
// steps per structure, inline in their callers, and the public text API
// (Text, TextBuilder, text_compare, write_text) stays as its callers know it.
// Constant-initialised, so reading it costs one load, no guard. Against the
// process-wide store it replaces, measured on the structured program at
// 65535 vertices: 1.7 % more instructions, wall time the same (1.008 over 31
// paired runs).
inline constinit thread_local Store* t_current = nullptr;

/// The thread's own store, for texts made outside any run (tests, tools).
Store& thread_store();

/// The store that texts are made in and read from on this thread: the one
/// the innermost live CurrentStore installed, else the thread's own.
inline Store& store() {
  Store* const current = t_current;
  return current != nullptr ? *current : thread_store();
}

/// Makes `s` the thread's store for its lifetime: a run's texts are made in
/// the run's store and live as long as it. Texts of one store must not be
/// read while another is current.
class CurrentStore {
 public:
  explicit CurrentStore(Store& s) : previous_(t_current) { t_current = &s; }
  ~CurrentStore() { t_current = previous_; }
  CurrentStore(const CurrentStore&) = delete;
  CurrentStore& operator=(const CurrentStore&) = delete;

  /// Whether some run's store is current on this thread.
  static bool any() { return t_current != nullptr; }

 private:
  Store* previous_;
};

inline uint32_t checked_index(size_t size) {
  if (size >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

inline uint32_t add_lengths(uint32_t a, uint32_t b) {
  return a > kUnbounded - b ? kUnbounded : a + b;
}

inline bool is_bytes(const Piece& p) { return p.height == 0; }

/// A new piece of s holding these bytes.
uint32_t make_bytes(Store& s, std::string_view bytes);

/// A piece for a short run of bytes, shared with every equal run when it is
/// short enough for the cache.
inline uint32_t run_piece(Store& s, std::string_view run) {
  if (run.size() >= sizeof(uint64_t)) return make_bytes(s, run);  // the key keeps 7 bytes
  // Packed byte by byte: a copy of a few bytes into the key and a load of
  // the whole key right after would stall on store forwarding.
  uint64_t key = 0;
  for (size_t i = run.size(); i-- > 0;) key = key << 8 | static_cast<unsigned char>(run[i]);
  key = key << 8 | run.size();  // the length tells "1" from "1\0"
  RunCache::Slot& slot = s.runs.slots[(key * 0x9E3779B97F4A7C15ull) >> 54];
  if (slot.key != key) slot = {key, make_bytes(s, run)};
  return slot.piece;
}

}  // namespace text_store

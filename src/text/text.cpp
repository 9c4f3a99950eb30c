#include "text/text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>
#include <vector>

#include "io/byte_stream.h"

namespace {

// Lengths only decide emptiness and shortness, so a saturating 32-bit count
// is enough, and keeps a piece at 16 bytes.
constexpr uint32_t kUnbounded = std::numeric_limits<uint32_t>::max();
// Texts up to this many bytes are copied into one flat piece: short texts are
// common, and flat ones compare with one memcmp and write with one copy.
constexpr uint64_t kFlatLimit = 32;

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

struct Store {
  std::vector<Piece> pieces;
  std::vector<char> bytes;
  std::vector<uint32_t> children;
  std::vector<uint32_t> parts;  // builders' parts; builders nest last in, first out
  RunCache runs;
  // Pairs of distinct pieces found to hold the same bytes (smaller index in
  // the high half). Pieces never change, so neither does the answer.
  std::unordered_set<uint64_t> equal_pairs;

  Store() { reset(); }
  void reset() {
    runs = RunCache();
    equal_pairs.clear();
    pieces.clear();
    bytes.clear();
    children.clear();
    pieces.push_back({0, 0, 0, 0});  // the empty text
    bytes.push_back('1');
    pieces.push_back({1, 0, 1, 0});  // "1"
  }
};

// One store for the process; texts are only made after main has started.
Store g_store;

inline Store& store() { return g_store; }

uint32_t checked_index(size_t size) {
  if (size >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

uint32_t add_lengths(uint32_t a, uint32_t b) { return a > kUnbounded - b ? kUnbounded : a + b; }

bool is_bytes(const Piece& p) { return p.height == 0; }

uint32_t make_bytes(std::string_view bytes) {
  Store& s = store();
  const uint32_t begin = checked_index(s.bytes.size());
  s.bytes.insert(s.bytes.end(), bytes.begin(), bytes.end());
  const uint32_t count = checked_index(bytes.size());
  s.pieces.push_back({count, begin, count, 0});
  return checked_index(s.pieces.size() - 1);
}

}  // namespace

Text::Text(std::string_view bytes) : piece_(bytes.empty() ? 0 : make_bytes(bytes)) {}

Text Text::one() { return Text(1u, 0); }

TextBuilder::TextBuilder(const Text& start) : first_spilled_(store().parts.size()) {
  *this += start;
}

TextBuilder::~TextBuilder() {
  if (part_count_ > kParts) store().parts.resize(first_spilled_);
}

void TextBuilder::add_part(uint32_t piece) {
  Store& s = store();
  const Piece& p = s.pieces[piece];
  length_ = add_lengths(length_, p.length);
  height_ = std::max(height_, p.height);
  if (part_count_ < kParts) {
    parts_[part_count_] = piece;
  } else {
    s.parts.push_back(piece);
  }
  ++part_count_;
}

uint32_t TextBuilder::part(size_t i) const {
  return i < kParts ? parts_[i] : store().parts[first_spilled_ + i - kParts];
}

TextBuilder& TextBuilder::operator+=(const Text& text) {
  Store& s = store();
  const Piece& p = s.pieces[text.piece()];
  if (p.length == 0) return *this;
  if (is_bytes(p) && p.count <= kRun) {
    const uint32_t count = p.count;
    const uint32_t begin = p.begin;
    // Flush before taking the bytes: making a piece may move the store's bytes.
    if (run_size_ + count > kRun) flush_bytes();
    const char* bytes = s.bytes.data() + begin;
    if (count == 1) {
      run_[run_size_] = bytes[0];  // the usual case: the label of a plain vertex
    } else {
      std::memcpy(run_ + run_size_, bytes, count);
    }
    run_size_ += count;
    return *this;
  }
  flush_bytes();
  add_part(text.piece());
  return *this;
}

TextBuilder& TextBuilder::append_run(std::string_view bytes) {
  if (run_size_ + bytes.size() > kRun) flush_bytes();
  if (bytes.size() > kRun) {
    add_part(make_bytes(bytes));
    return *this;
  }
  std::memcpy(run_ + run_size_, bytes.data(), bytes.size());
  run_size_ += bytes.size();
  return *this;
}

namespace {

// A piece for a short run of bytes, shared with every equal run when it is
// short enough for the cache.
uint32_t run_piece(std::string_view run) {
  if (run.size() >= sizeof(uint64_t)) return make_bytes(run);  // the key keeps 7 bytes
  Store& s = store();
  // Packed byte by byte: a copy of a few bytes into the key and a load of
  // the whole key right after would stall on store forwarding.
  uint64_t key = 0;
  for (size_t i = run.size(); i-- > 0;) key = key << 8 | static_cast<unsigned char>(run[i]);
  key = key << 8 | run.size();  // the length tells "1" from "1\0"
  RunCache::Slot& slot = s.runs.slots[(key * 0x9E3779B97F4A7C15ull) >> 54];
  if (slot.key != key) slot = {key, make_bytes(run)};
  return slot.piece;
}

}  // namespace

void TextBuilder::flush_bytes() {
  if (run_size_ == 0) return;
  const uint32_t piece = run_piece(std::string_view(run_, run_size_));
  run_size_ = 0;
  add_part(piece);
}

Text TextBuilder::build() {
  if (part_count_ == 0) {  // only short parts: one flat piece
    const uint32_t piece = run_size_ == 0 ? 0 : run_piece(std::string_view(run_, run_size_));
    run_size_ = 0;
    return Text(piece, 0);
  }
  flush_bytes();
  Store& s = store();
  const uint32_t count = part_count_;
  uint32_t piece;
  if (count == 1) {
    piece = parts_[0];
  } else if (length_ <= kFlatLimit) {
    // Every text this short is one flat piece, so its bytes are in one place.
    char flat[kFlatLimit];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
      const Piece& p = s.pieces[part(i)];
      assert(is_bytes(p) && "short texts are flat");
      std::memcpy(flat + used, s.bytes.data() + p.begin, p.count);
      used += p.count;
    }
    piece = run_piece(std::string_view(flat, used));
  } else {
    const uint32_t begin = checked_index(s.children.size());
    s.children.insert(s.children.end(), parts_, parts_ + std::min<size_t>(count, kParts));
    if (count > kParts) {
      s.children.insert(s.children.end(), s.parts.begin() + static_cast<ptrdiff_t>(first_spilled_),
                        s.parts.end());
    }
    s.pieces.push_back({length_, begin, count, height_ + 1});
    piece = checked_index(s.pieces.size() - 1);
  }
  if (count > kParts) s.parts.resize(first_spilled_);
  part_count_ = 0;
  length_ = 0;
  height_ = 0;
  return Text(piece, 0);
}

namespace {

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

  void reset(uint32_t piece) {
    entries.clear();
    offset = 0;
    if (store().pieces[piece].length != 0) entries.push_back({piece, false, 0});
  }
  void open(uint64_t step) {
    const Entry top = entries.back();
    const Piece p = store().pieces[top.piece];
    entries.back() = {top.piece, true, step};
    for (uint32_t i = p.count; i-- > 0;)
      entries.push_back({store().children[p.begin + i], false, 0});
  }
};

uint64_t pair_key(uint32_t a, uint32_t b) {
  return a < b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a;
}

}  // namespace

int text_compare(const Text& a, const Text& b) {
  if (a.is(b)) return 0;
  Store& s = store();
  static Cursor left, right;  // kept for their capacity; the run has one thread
  left.reset(a.piece());
  right.reset(b.piece());
  // Both sides are read in step: every step reads at least one byte, the same
  // number on both sides. So two pieces opened at the same step start at the
  // same byte, however long the texts; byte counts could overflow, steps not.
  uint64_t step = 0;

  for (;;) {
    auto& l = left.entries;
    auto& r = right.entries;
    // Ends of pieces. Two pieces that started and ended at the same places
    // hold equal bytes; remembering that keeps texts built alike from the
    // same parts, yet from different pieces, from being read again, which
    // would take time exponential in their nesting.
    if (!l.empty() && l.back().closing && !r.empty() && r.back().closing) {
      const Cursor::Entry x = l.back(), y = r.back();
      if (x.start == y.start) s.equal_pairs.insert(pair_key(x.piece, y.piece));
      if (x.start >= y.start) l.pop_back();
      if (y.start >= x.start) r.pop_back();
      continue;
    }
    if (!l.empty() && l.back().closing) {
      l.pop_back();
      continue;
    }
    if (!r.empty() && r.back().closing) {
      r.pop_back();
      continue;
    }
    if (l.empty() || r.empty()) return (l.empty() ? 0 : 1) - (r.empty() ? 0 : 1);

    const uint32_t lp_index = l.back().piece, rp_index = r.back().piece;
    const Piece& lp = s.pieces[lp_index];
    const Piece& rp = s.pieces[rp_index];
    if (left.offset == right.offset &&
        (lp_index == rp_index || (left.offset == 0 && !is_bytes(lp) && !is_bytes(rp) &&
                                  s.equal_pairs.count(pair_key(lp_index, rp_index)) != 0))) {
      // The same piece, or one known to hold the same bytes, from the same
      // place: equal, and skipped unread.
      ++step;
      l.pop_back();
      r.pop_back();
      left.offset = right.offset = 0;
      continue;
    }
    if (is_bytes(lp) && is_bytes(rp)) {
      const uint32_t n = std::min(lp.count - left.offset, rp.count - right.offset);
      const int order = std::memcmp(s.bytes.data() + lp.begin + left.offset,
                                    s.bytes.data() + rp.begin + right.offset, n);
      if (order != 0) return order;
      ++step;
      left.offset += n;
      right.offset += n;
      if (left.offset == lp.count) {
        l.pop_back();
        left.offset = 0;
      }
      if (right.offset == rp.count) {
        r.pop_back();
        right.offset = 0;
      }
      continue;
    }
    // Open the taller side first (both when equally tall), so that a piece
    // shared by both texts meets itself at the same place and is skipped.
    const uint32_t lh = lp.height, rh = rp.height;
    if (lh != 0 && lh >= rh) left.open(step);
    if (rh != 0 && rh >= lh) right.open(step);
  }
}

void write_text(const Text& text, BufferedWriter& out) {
  const Store& s = store();
  const Piece& root = s.pieces[text.piece()];
  if (is_bytes(root)) {
    out.write(std::string_view(s.bytes.data() + root.begin, root.count));
    return;
  }
  // The children still to write of the join being written, and below them
  // those of the joins it is nested in. The store does not change while it
  // is written, so the pointers hold.
  struct Rest {
    const uint32_t* next;
    const uint32_t* end;
  };
  std::vector<Rest> below;
  below.reserve(root.height);
  const uint32_t* const children = s.children.data();
  const char* const bytes = s.bytes.data();
  Rest rest{children + root.begin, children + root.begin + root.count};
  for (;;) {
    while (rest.next != rest.end) {
      const Piece& c = s.pieces[*rest.next++];
      if (is_bytes(c)) {
        out.write(std::string_view(bytes + c.begin, c.count));
        continue;
      }
      // A join as the last child needs nothing to come back to.
      if (rest.next != rest.end) below.push_back(rest);
      rest = {children + c.begin, children + c.begin + c.count};
    }
    if (below.empty()) return;
    rest = below.back();
    below.pop_back();
  }
}

std::string to_string(const Text& text) {
  std::string out;
  StringSink sink;
  BufferedWriter writer(sink);
  write_text(text, writer);
  writer.flush();
  return sink.text();
}

void reserve_text_store(size_t vertices) {
  // About one piece per structure, and a handful of parts in each; more
  // only costs a move of the store.
  Store& s = store();
  s.pieces.reserve(2 * vertices + 16);
  s.children.reserve(4 * vertices + 16);
}

void reset_text_store() {
  assert(store().parts.empty() && "no text is being built");
  store().reset();
}

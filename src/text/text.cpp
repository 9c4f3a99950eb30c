#include "text/text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "io/byte_stream.h"
#include "memory/run_work.h"

using namespace text_store;

namespace text_store {

Store& thread_store() {
  thread_local Store own;
  return own;
}

void Store::reset() {
  runs = RunCache();
  equal.clear();
  known_order.clear();
  differ_inside.clear();
  canonical.clear();
  structures.clear();
  pieces.clear();
  bytes.clear();
  children.clear();
  pieces.push_back({0, 0, 0, 0});  // the empty text
  bytes.push_back('1');
  pieces.push_back({1, 0, 1, 0});  // "1"
}

uint32_t make_bytes(Store& s, std::string_view bytes) {
  const uint32_t begin = checked_index(s.bytes.size());
  s.bytes.insert(s.bytes.end(), bytes.begin(), bytes.end());
  const uint32_t count = checked_index(bytes.size());
  s.pieces.push_back({count, begin, count, 0});
  return checked_index(s.pieces.size() - 1);
}

}  // namespace text_store

Text::Text(std::string_view bytes) : piece_(bytes.empty() ? 0 : make_bytes(store(), bytes)) {}

uint32_t TextBuilder::part(size_t i) const {
  return i < kParts ? parts_[i] : store_.parts[first_spilled_ + i - kParts];
}

TextBuilder& TextBuilder::append_run(std::string_view bytes) {
  if (run_size_ + bytes.size() > kRun) flush_bytes();
  if (bytes.size() > kRun) {
    add_part(make_bytes(store_, bytes));
    return *this;
  }
  std::memcpy(run_ + run_size_, bytes.data(), bytes.size());
  run_size_ += bytes.size();
  return *this;
}

Text TextBuilder::build_other() {
  Store& s = store_;
  const uint32_t count = part_count_;
  uint32_t piece = 0;  // no part: the empty text
  if (count == 1) {
    piece = parts_[0];
  } else if (count > 1 && length_ <= kFlatLimit) {
    // Every text this short is one flat piece, so its bytes are in one place.
    char flat[kFlatLimit];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
      const Piece& p = s.pieces[part(i)];
      assert(is_bytes(p) && "short texts are flat");
      std::memcpy(flat + used, s.bytes.data() + p.begin, p.count);
      used += p.count;
    }
    piece = run_piece(s, std::string_view(flat, used));
  } else if (count > 1) {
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

void reset_cursor(Cursor& c, uint32_t piece) {
  c.entries.clear();
  c.offset = 0;
  if (store().pieces[piece].length != 0) c.entries.push_back({piece, false, 0});
}

void open_top(Cursor& c, uint64_t step) {
  const Store& s = store();
  const Cursor::Entry top = c.entries.back();
  const Piece p = s.pieces[top.piece];
  c.entries.back() = {top.piece, true, step};
  for (uint32_t i = p.count; i-- > 0;) c.entries.push_back({s.children[p.begin + i], false, 0});
}

// The key of an unordered pair of classes, the smaller first, and the sign
// that turns an order of (x, y) into one of the key's pair.
uint64_t pair_key(uint32_t x, uint32_t y) {
  return x < y ? uint64_t{x} << 32 | y : uint64_t{y} << 32 | x;
}
int pair_sign(uint32_t x, uint32_t y) { return x < y ? 1 : -1; }

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

// Whether piece p has the same structure as the canonical piece c: the same
// bytes, or the same canonical children.
bool same_structure(const Store& s, uint32_t p, uint32_t c) {
  const Piece& x = s.pieces[p];
  const Piece& y = s.pieces[c];
  if (is_bytes(x) != is_bytes(y) || x.count != y.count) return false;
  if (is_bytes(x))
    return std::memcmp(s.bytes.data() + x.begin, s.bytes.data() + y.begin, x.count) == 0;
  for (uint32_t i = 0; i < x.count; ++i) {
    if (s.canonical[s.children[x.begin + i]] != s.canonical[s.children[y.begin + i]]) return false;
  }
  return true;
}

// The canonical piece of `root`, found for it and every piece below it not
// yet seen, each once a run; a piece found alike to an earlier one joins its
// class of equal pieces. Iterative: joins nest as deep as the graph.
uint32_t canonical_piece(Store& s, uint32_t root) {
  if (s.canonical.size() < s.pieces.size()) s.canonical.resize(s.pieces.size(), Store::kUnknown);
  if (s.canonical[root] != Store::kUnknown) return s.canonical[root];
  struct Visit {
    uint32_t piece;
    uint32_t next_child;
  };
  std::vector<Visit> path{{root, 0}};
  uint64_t seen = 0;
  while (!path.empty()) {
    Visit& top = path.back();
    const Piece& p = s.pieces[top.piece];
    if (!is_bytes(p) && top.next_child < p.count) {
      const uint32_t child = s.children[p.begin + top.next_child++];
      if (s.canonical[child] == Store::kUnknown) path.push_back({child, 0});
      continue;
    }
    ++seen;
    uint64_t h = mix(is_bytes(p) ? 1 : 2, p.count);
    if (is_bytes(p)) {
      const char* const bytes = s.bytes.data() + p.begin;
      uint32_t i = 0;
      for (; i + sizeof(uint64_t) <= p.count; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        h = mix(h, word);
      }
      for (; i < p.count; ++i) h = mix(h, static_cast<unsigned char>(bytes[i]));
    } else {
      for (uint32_t i = 0; i < p.count; ++i) h = mix(h, s.canonical[s.children[p.begin + i]]);
    }
    const uint32_t piece = top.piece;
    path.pop_back();
    const auto [found, inserted] = s.structures.try_emplace(h, piece);
    if (!inserted && same_structure(s, piece, *found)) {
      s.canonical[piece] = *found;
      s.equal.unite(piece, *found);
    } else {
      s.canonical[piece] = piece;  // the first of its structure, or a rare collision
    }
  }
  RunWork::count(seen);
  return s.canonical[root];
}

// Remembers, for every two pieces open side by side that started at one byte,
// that they differ at a byte inside both, in this order.
void remember_differing(Store& s, const Cursor& left, const Cursor& right, int order) {
  size_t i = 0, j = 0;
  const auto& l = left.entries;
  const auto& r = right.entries;
  while (i < l.size() && j < r.size()) {
    if (!l[i].closing) {
      ++i;
      continue;
    }
    if (!r[j].closing) {
      ++j;
      continue;
    }
    if (l[i].start != r[j].start) {
      (l[i].start < r[j].start ? i : j)++;
      continue;
    }
    const uint32_t x = s.equal.representative(l[i].piece);
    const uint32_t y = s.equal.representative(r[j].piece);
    if (x != y)
      s.differ_inside.try_emplace(pair_key(x, y), static_cast<int8_t>(pair_sign(x, y) * order));
    ++i;
    ++j;
  }
}

// Reads both texts in step up to their first difference; `steps` counts the
// loop's turns, each a run of bytes compared or a piece opened or closed.
// Gives up, with `*gave_up` set, once `steps` reaches `budget`.
int compare_by_reading(Store& s, uint32_t a, uint32_t b, uint64_t& steps, uint64_t budget,
                       bool* gave_up) {
  Cursor& left = s.left;
  Cursor& right = s.right;
  reset_cursor(left, a);
  reset_cursor(right, b);
  // Both sides are read in step: every step reads at least one byte, the same
  // number on both sides. So two pieces opened at the same step start at the
  // same byte, however long the texts; byte counts could overflow, steps not.
  uint64_t step = 0;

  for (;; ++steps) {
    if (steps >= budget) {
      *gave_up = true;
      return 0;
    }
    auto& l = left.entries;
    auto& r = right.entries;
    // Ends of pieces. Two pieces that started and ended at the same places
    // hold equal bytes; remembering that keeps texts built alike from the
    // same parts, yet from different pieces, from being read again, which
    // would take time exponential in their nesting.
    if (!l.empty() && l.back().closing && !r.empty() && r.back().closing) {
      const Cursor::Entry x = l.back(), y = r.back();
      if (x.start == y.start) s.equal.unite(x.piece, y.piece);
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
                                  s.equal.same(lp_index, rp_index)))) {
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
      if (order != 0) {
        remember_differing(s, left, right, order < 0 ? -1 : 1);
        return order;
      }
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
    // Two joins that start at one byte and are known to differ inside both:
    // so do the texts.
    if (left.offset == 0 && right.offset == 0 && !is_bytes(lp) && !is_bytes(rp)) {
      const uint32_t x = s.equal.representative(lp_index), y = s.equal.representative(rp_index);
      if (const int8_t* known = s.differ_inside.find(pair_key(x, y)); known != nullptr) {
        // The byte where they differ lies inside every piece open around them.
        const int order = pair_sign(x, y) * *known;
        remember_differing(s, left, right, order);
        return order;
      }
    }
    // Open the taller side first (both when equally tall), so that a piece
    // shared by both texts meets itself at the same place and is skipped.
    const uint32_t lh = lp.height, rh = rp.height;
    if (lh != 0 && lh >= rh) open_top(left, step);
    if (rh != 0 && rh >= lh) open_top(right, step);
  }
}

}  // namespace

int text_compare(const Text& a, const Text& b) {
  if (a.is(b)) return 0;
  Store& s = store();
  if (s.equal.same(a.piece(), b.piece())) return 0;
  // The bytes two pieces have in common in length, compared.
  const auto compare_common = [&s](const Piece& x, const Piece& y) {
    return std::memcmp(s.bytes.data() + x.begin, s.bytes.data() + y.begin,
                       std::min(x.count, y.count));
  };
  const Piece& pa = s.pieces[a.piece()];
  const Piece& pb = s.pieces[b.piece()];
  if (is_bytes(pa) && is_bytes(pb)) {  // short texts are flat: one comparison
    if (const int order = compare_common(pa, pb); order != 0) return order;
    return (pa.count > pb.count) - (pa.count < pb.count);
  }
  // Labels mostly differ within their first run of bytes ("1(2", "1(6(",
  // ...), the first part of a join, which is never empty.
  const Piece& head_a = is_bytes(pa) ? pa : s.pieces[s.children[pa.begin]];
  const Piece& head_b = is_bytes(pb) ? pb : s.pieces[s.children[pb.begin]];
  if (is_bytes(head_a) && is_bytes(head_b)) {
    if (const int order = compare_common(head_a, head_b); order != 0) return order;
    // A flat text that ends within the other's first run is a proper prefix
    // of it: a join is longer than its first part.
    if (is_bytes(pa) && pa.count <= head_b.count) return -1;
    if (is_bytes(pb) && pb.count <= head_a.count) return 1;
  }
  // A comparison that reads a few steps costs less to repeat than to remember.
  constexpr uint64_t kRememberedAfter = 4;
  uint32_t x = s.equal.representative(a.piece()), y = s.equal.representative(b.piece());
  if (const int8_t* known = s.known_order.find(pair_key(x, y)); known != nullptr)
    return pair_sign(x, y) * *known;
  // Most comparisons end within a few steps. One that reads on first gives
  // both texts their structure, once a run for each piece, so that texts
  // built alike are one class and differences found inside two classes
  // side by side are known the next time they meet; then it reads again.
  constexpr uint64_t kQuickSteps = 32;
  uint64_t steps = 0;
  bool gave_up = false;
  int read = compare_by_reading(s, a.piece(), b.piece(), steps, kQuickSteps, &gave_up);
  if (gave_up) {
    if (canonical_piece(s, a.piece()) == canonical_piece(s, b.piece())) {
      RunWork::count(steps);
      return 0;
    }
    x = s.equal.representative(a.piece());
    y = s.equal.representative(b.piece());
    if (const int8_t* known = s.known_order.find(pair_key(x, y)); known != nullptr) {
      RunWork::count(steps);
      return pair_sign(x, y) * *known;
    }
    read = compare_by_reading(s, a.piece(), b.piece(), steps, UINT64_MAX, &gave_up);
  }
  RunWork::count(steps);
  const int sign = pair_sign(x, y);
  const uint64_t key = pair_key(x, y);
  const int order = (read > 0) - (read < 0);
  if (order == 0) {
    s.equal.unite(a.piece(), b.piece());
  } else if (steps > kRememberedAfter) {
    s.known_order.try_emplace(key, static_cast<int8_t>(sign * order));
  }
  return order;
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
  // At most one piece per structure, with three parts in the usual one;
  // more only costs a move of the store. Room beyond that would cost its
  // first touch for nothing.
  Store& s = store();
  s.pieces.reserve(vertices + 16);
  s.children.reserve(3 * vertices + 16);
}

void reset_text_store() {
  assert(store().parts.empty() && "no text is being built");
  store().reset();
}

#include "text/text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "io/byte_stream.h"

namespace {

constexpr uint64_t kUnbounded = std::numeric_limits<uint64_t>::max();
// Texts up to this many bytes are copied into one flat piece: short texts are
// common, and flat ones compare with one memcmp and write with one copy.
constexpr uint64_t kFlatLimit = 32;
// Flat pieces up to this size are copied into a new text rather than shared:
// the literal parts around them then form one piece instead of several.
constexpr uint32_t kMergeLimit = 8;

struct Piece {
  uint64_t length;  // saturates at kUnbounded: a text can outgrow any counter
  uint32_t begin;   // bytes: offset into bytes; join: offset into children
  uint32_t count;   // number of bytes, or of children
  uint32_t height;  // 0 for bytes, else 1 + the tallest child
};

struct Store {
  std::vector<Piece> pieces;
  std::vector<char> bytes;
  std::vector<uint32_t> children;
  std::vector<uint32_t> parts;  // builders' parts; builders nest last in, first out
  std::vector<uint32_t> left, right;  // comparison cursors, kept for their capacity

  Store() { reset(); }
  void reset() {
    pieces.clear();
    bytes.clear();
    children.clear();
    pieces.push_back({0, 0, 0, 0});  // the empty text
    bytes.push_back('1');
    pieces.push_back({1, 0, 1, 0});  // "1"
  }
};

Store& store() {
  static Store instance;
  return instance;
}

uint32_t checked_index(size_t size) {
  if (size >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

uint64_t add_lengths(uint64_t a, uint64_t b) { return a > kUnbounded - b ? kUnbounded : a + b; }

bool is_bytes(const Piece& p) { return p.height == 0; }

uint32_t make_bytes(std::string_view bytes) {
  Store& s = store();
  const uint32_t begin = checked_index(s.bytes.size());
  s.bytes.insert(s.bytes.end(), bytes.begin(), bytes.end());
  s.pieces.push_back({bytes.size(), begin, static_cast<uint32_t>(bytes.size()), 0});
  return checked_index(s.pieces.size() - 1);
}

void append_bytes_of(uint32_t piece, std::string& out) {
  // Only called on short texts, so the recursion is shallow.
  const Piece p = store().pieces[piece];
  if (is_bytes(p)) {
    out.append(store().bytes.data() + p.begin, p.count);
    return;
  }
  for (uint32_t i = 0; i < p.count; ++i) append_bytes_of(store().children[p.begin + i], out);
}

}  // namespace

Text::Text(std::string_view bytes) : piece_(bytes.empty() ? 0 : make_bytes(bytes)) {}

Text Text::one() { return Text(1u, 0); }

TextBuilder::TextBuilder(const Text& start) : first_child_(store().parts.size()) { *this += start; }

TextBuilder::~TextBuilder() { store().parts.resize(first_child_); }

TextBuilder& TextBuilder::operator+=(const Text& text) {
  const Piece& p = store().pieces[text.piece()];
  if (p.length == 0) return *this;
  if (is_bytes(p) && p.count <= kMergeLimit) {
    bytes_.append(store().bytes.data() + p.begin, p.count);
    return *this;
  }
  flush_bytes();
  store().parts.push_back(text.piece());
  return *this;
}

TextBuilder& TextBuilder::operator+=(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

void TextBuilder::flush_bytes() {
  if (bytes_.empty()) return;
  store().parts.push_back(make_bytes(bytes_));
  bytes_.clear();
}

Text TextBuilder::build() {
  flush_bytes();
  Store& s = store();
  const size_t count = s.parts.size() - first_child_;
  if (count == 0) return Text();
  if (count == 1) {
    const uint32_t only = s.parts.back();
    s.parts.pop_back();
    return Text(only, 0);
  }
  uint64_t length = 0;
  uint32_t height = 0;
  for (size_t i = first_child_; i < s.parts.size(); ++i) {
    const Piece& p = s.pieces[s.parts[i]];
    length = add_lengths(length, p.length);
    height = std::max(height, p.height);
  }
  uint32_t piece;
  if (length <= kFlatLimit) {
    std::string flat;
    for (size_t i = first_child_; i < s.parts.size(); ++i) append_bytes_of(s.parts[i], flat);
    piece = make_bytes(flat);
  } else {
    const uint32_t begin = checked_index(s.children.size());
    s.children.insert(s.children.end(), s.parts.begin() + static_cast<std::ptrdiff_t>(first_child_),
                      s.parts.end());
    s.pieces.push_back({length, begin, static_cast<uint32_t>(count), height + 1});
    piece = checked_index(s.pieces.size() - 1);
  }
  s.parts.resize(first_child_);
  return Text(piece, 0);
}

int text_compare(const Text& a, const Text& b) {
  if (a.is(b)) return 0;
  Store& s = store();
  // Each cursor is a stack of the pieces still to read, the next on top, and
  // an offset into the top piece when that one holds bytes. Stacks only ever
  // hold non-empty pieces.
  std::vector<uint32_t>& left = s.left;
  std::vector<uint32_t>& right = s.right;
  left.clear();
  right.clear();
  if (s.pieces[a.piece()].length != 0) left.push_back(a.piece());
  if (s.pieces[b.piece()].length != 0) right.push_back(b.piece());
  uint32_t left_offset = 0, right_offset = 0;

  const auto expand = [&s](std::vector<uint32_t>& cursor) {
    const Piece p = s.pieces[cursor.back()];
    cursor.pop_back();
    for (uint32_t i = p.count; i-- > 0;) cursor.push_back(s.children[p.begin + i]);
  };

  for (;;) {
    if (left.empty() || right.empty()) return (left.empty() ? 0 : 1) - (right.empty() ? 0 : 1);
    const uint32_t l = left.back(), r = right.back();
    if (l == r && left_offset == right_offset) {
      left.pop_back();  // the same piece from the same place: equal bytes, unread
      right.pop_back();
      left_offset = right_offset = 0;
      continue;
    }
    const Piece& lp = s.pieces[l];
    const Piece& rp = s.pieces[r];
    if (is_bytes(lp) && is_bytes(rp)) {
      const uint32_t n = std::min(lp.count - left_offset, rp.count - right_offset);
      const int order = std::memcmp(s.bytes.data() + lp.begin + left_offset,
                                    s.bytes.data() + rp.begin + right_offset, n);
      if (order != 0) return order;
      left_offset += n;
      right_offset += n;
      if (left_offset == lp.count) {
        left.pop_back();
        left_offset = 0;
      }
      if (right_offset == rp.count) {
        right.pop_back();
        right_offset = 0;
      }
      continue;
    }
    // Open the taller side first (both when equally tall), so that a piece
    // shared by both texts meets itself at the same place and is skipped.
    const uint32_t lh = lp.height, rh = rp.height;
    if (lh != 0 && lh >= rh) expand(left);
    if (rh != 0 && rh >= lh) expand(right);
  }
}

void write_text(const Text& text, BufferedWriter& out) {
  const Store& s = store();
  struct Frame {
    uint32_t piece;
    uint32_t next_child;
  };
  std::vector<Frame> path{{text.piece(), 0}};
  while (!path.empty()) {
    Frame& frame = path.back();
    const Piece& p = s.pieces[frame.piece];
    if (is_bytes(p)) {
      out.write(std::string_view(s.bytes.data() + p.begin, p.count));
      path.pop_back();
      continue;
    }
    if (frame.next_child == p.count) {
      path.pop_back();
      continue;
    }
    const uint32_t child = s.children[p.begin + frame.next_child++];
    const Piece& c = s.pieces[child];
    if (is_bytes(c)) {
      out.write(std::string_view(s.bytes.data() + c.begin, c.count));
    } else {
      path.push_back({child, 0});
    }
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

void reset_text_store() {
  assert(store().parts.empty() && "no text is being built");
  store().reset();
}

// Expression texts: immutable byte strings shared by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/text_store.h"

class BufferedWriter;

/// A byte string with value semantics whose copies cost O(1): a handle to an
/// immutable piece in the text store. A piece is either bytes or the
/// concatenation of earlier pieces, so a text nested in many others is stored
/// once, and a text may be far longer than memory.
///
/// A text belongs to the store that was current when it was made (see
/// text_store::CurrentStore: a run's own, or else the thread's) and is read
/// only while that store is current. Handles stay valid until the store is
/// reset or destroyed; the pieces for "1" and the empty text are the same in
/// every store.
class Text {
 public:
  /// The empty text.
  Text() = default;
  /// A text holding these bytes.
  explicit Text(std::string_view bytes);

  /// "1", the label of a plain vertex.
  static Text one() { return Text(1u, 0); }

  /// Same piece, so certainly the same bytes. Different pieces may still
  /// hold equal bytes: compare with text_compare for that.
  bool is(const Text& other) const { return piece_ == other.piece_; }

  uint32_t piece() const { return piece_; }

 private:
  friend class TextBuilder;
  explicit Text(uint32_t piece, int /*tag*/) : piece_(piece) {}
  uint32_t piece_ = 0;
};

/// Appends pieces to build one new text.
class TextBuilder {
 public:
  /// Starts from a copy of `start`.
  explicit TextBuilder(const Text& start = Text());
  /// Builders nest last in, first out; one dropped unbuilt leaves no trace.
  ~TextBuilder();
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;
  TextBuilder& operator+=(const Text& text);
  TextBuilder& operator+=(std::string_view bytes) {
    if (run_size_ + bytes.size() <= kRun) {
      for (const char c : bytes) run_[run_size_++] = c;
      return *this;
    }
    return append_run(bytes);
  }
  Text build();

 private:
  TextBuilder& append_run(std::string_view bytes);
  void flush_bytes();
  void add_part(uint32_t piece);
  uint32_t part(size_t i) const;
  /// build() for a text of no part, of one, a short one or one of many parts.
  Text build_other();

  static constexpr size_t kRun = 24;  // also the longest text merged by copy
  // The current store, looked up once: a builder's steps run a few
  // instructions each, and the lookup reads a thread-local.
  text_store::Store& store_;
  // Most structures have a handful of parts, kept here; a case with many
  // branches puts the rest in the store's scratch.
  static constexpr size_t kParts = 8;
  uint32_t parts_[kParts];
  uint32_t part_count_ = 0;
  uint32_t length_ = 0;   // of the parts so far, saturating
  uint32_t height_ = 0;   // the tallest part so far
  size_t first_spilled_;  // where this builder's further parts start in the scratch
  char run_[kRun];        // short parts in a row, merged into one piece
  size_t run_size_ = 0;
};

// The builder's steps are a few instructions each, and a structure takes a
// handful of them: they are inline.

inline TextBuilder::TextBuilder(const Text& start)
    : store_(text_store::store()), first_spilled_(store_.parts.size()) {
  *this += start;
}

inline TextBuilder::~TextBuilder() {
  if (part_count_ > kParts) store_.parts.resize(first_spilled_);
}

inline void TextBuilder::add_part(uint32_t piece) {
  text_store::Store& s = store_;
  const text_store::Piece& p = s.pieces[piece];
  length_ = text_store::add_lengths(length_, p.length);
  if (p.height > height_) height_ = p.height;
  if (part_count_ < kParts) {
    parts_[part_count_] = piece;
  } else {
    s.parts.push_back(piece);
  }
  ++part_count_;
}

inline TextBuilder& TextBuilder::operator+=(const Text& text) {
  text_store::Store& s = store_;
  const text_store::Piece& p = s.pieces[text.piece()];
  if (p.length == 0) return *this;
  if (text_store::is_bytes(p) && p.count <= kRun) {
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

inline void TextBuilder::flush_bytes() {
  if (run_size_ == 0) return;
  const uint32_t piece = text_store::run_piece(store_, std::string_view(run_, run_size_));
  run_size_ = 0;
  add_part(piece);
}

inline Text TextBuilder::build() {
  flush_bytes();
  if (part_count_ < 2 || part_count_ > kParts || length_ <= text_store::kFlatLimit) {
    return build_other();
  }
  // The usual text: a join of a few parts.
  text_store::Store& s = store_;
  const uint32_t begin = text_store::checked_index(s.children.size());
  s.children.insert(s.children.end(), parts_, parts_ + part_count_);
  s.pieces.push_back({length_, begin, part_count_, height_ + 1});
  const uint32_t piece = text_store::checked_index(s.pieces.size() - 1);
  part_count_ = 0;
  length_ = 0;
  height_ = 0;
  return Text(piece, 0);
}

/// Byte-wise three-way comparison (negative, 0, positive), a proper prefix
/// being less. Pieces that are the same object are skipped without reading.
int text_compare(const Text& a, const Text& b);

/// Writes the bytes in order, in bounded memory whatever the length.
void write_text(const Text& text, BufferedWriter& out);

/// The bytes as one string; only for texts known to be small (tests, tools).
std::string to_string(const Text& text);

/// Makes room in the current store for the texts of a graph of this many
/// vertices at once, so that it need not move as it grows. A hint: it
/// changes no text.
void reserve_text_store(size_t vertices);

/// Drops every piece of the current store but the permanent ones. Texts made
/// in it before are invalid.
void reset_text_store();

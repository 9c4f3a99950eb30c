// Expression texts: immutable byte strings shared by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class BufferedWriter;

/// A byte string with value semantics whose copies cost O(1): a handle to an
/// immutable piece in the text store. A piece is either bytes or the
/// concatenation of earlier pieces, so a text nested in many others is stored
/// once, and a text may be far longer than memory.
///
/// Handles stay valid until reset_text_store(); the pieces for "1" and the
/// empty text live for the whole process.
class Text {
 public:
  /// The empty text.
  Text() = default;
  /// A text holding these bytes.
  explicit Text(std::string_view bytes);

  /// "1", the label of a plain vertex.
  static Text one();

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

  static constexpr size_t kRun = 24;  // also the longest text merged by copy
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

/// Byte-wise three-way comparison (negative, 0, positive), a proper prefix
/// being less. Pieces that are the same object are skipped without reading.
int text_compare(const Text& a, const Text& b);

/// Writes the bytes in order, in bounded memory whatever the length.
void write_text(const Text& text, BufferedWriter& out);

/// The bytes as one string; only for texts known to be small (tests, tools).
std::string to_string(const Text& text);

/// Makes room for the texts of a graph of this many vertices at once, so that
/// the store need not move as it grows. A hint: it changes no text.
void reserve_text_store(size_t vertices);

/// Drops every piece but the permanent ones. Texts made before are invalid.
void reset_text_store();

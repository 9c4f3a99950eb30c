// Reading whitespace-separated 32-bit unsigned numbers from a byte source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/byte_stream.h"
#include "io/text_position.h"

/// Scans one chunk of input at a time in a single forward pass. A number is
/// optional white space (space, \t, \n, \v, \f, \r), an optional sign and
/// decimal digits; it ends at the first non-digit, where the next read starts.
/// A minus sign wraps modulo 2^32. Nothing past the last token read is consumed
/// beyond the current chunk.
class NumberScanner {
 public:
  enum class Status {
    kNumber,    ///< value holds the number
    kEnd,       ///< only white space was left
    kNoDigits,  ///< no decimal digit at this place (after an optional sign)
    kTooLarge,  ///< the digits exceed 4294967295
  };
  struct Token {
    Status status;
    uint32_t value;          ///< for kNumber: the number, wrapped when negative
    TextPosition where;      ///< where the token starts: its sign, its first digit, or the byte
    char sign = 0;           ///< '+', '-' or 0, as typed
    int found = 0;           ///< for kNoDigits: the byte where a digit was expected, -1 at the end
    uint64_t digits = 0;     ///< how many decimal digits were typed
    uint64_t magnitude = 0;  ///< their value, up to 999999999999999999 (18 digits)

    /// The number as typed, up to 18 digits: "-2", "+007"; for more, the
    /// digits' count instead ("a number of 25 digits").
    std::string typed() const;
    /// typed(), followed by the value it stands for when that reads
    /// otherwise: "-2 (4294967294)", "007 (7)", "12".
    std::string quoted() const;
  };

  explicit NumberScanner(InputSource& source);

  Token next();
  /// The bytes not yet scanned, when the source can tell (see InputSource).
  uint64_t bytes_left_hint() const {
    const uint64_t more = source_.bytes_left_hint();
    return more == 0 ? 0 : static_cast<uint64_t>(end_ - pos_) + more;
  }
  /// True once any byte at all has been read (tells empty from blank input).
  bool saw_input() const {
    return consumed_before_ + static_cast<uint64_t>(end_ - buffer_.get()) > 0;
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;

  bool at_chunk_end() const { return pos_ == end_; }
  /// Loads the next chunk once the current one is used up; false at the end.
  bool refill();
  uint64_t offset(const char* p) const {
    return consumed_before_ + static_cast<uint64_t>(p - buffer_.get());
  }
  TextPosition position(const char* p) const { return {line_, offset(p) - line_start_ + 1}; }

  InputSource& source_;
  std::unique_ptr<char[]> buffer_;  // kChunk bytes and a NUL sentinel after the data
  const char* pos_;
  const char* end_;
  uint64_t consumed_before_ = 0;  // bytes of the chunks before this one
  bool exhausted_ = false;
  uint64_t line_ = 1;
  uint64_t line_start_ = 0;  // offset of the current line's first byte
};

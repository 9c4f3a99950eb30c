#include "io/number_scanner.h"

namespace {

constexpr uint64_t kMaxNumber = 0xFFFFFFFFull;

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

NumberScanner::NumberScanner(InputSource& source)
    : source_(source), buffer_(new char[kChunk + 1]) {
  buffer_[0] = '\0';
  pos_ = end_ = buffer_.get();
}

bool NumberScanner::refill() {
  if (exhausted_) return false;
  consumed_before_ += static_cast<uint64_t>(end_ - buffer_.get());
  const size_t got = source_.read(buffer_.get(), kChunk);
  pos_ = buffer_.get();
  end_ = pos_ + got;
  buffer_[got] = '\0';
  if (got == 0) exhausted_ = true;
  return got != 0;
}

NumberScanner::Token NumberScanner::next() {
  // Every loop stops at the sentinel after the chunk's data; only there does
  // it ask for more input, so a token may span chunks at no cost per byte.
  for (;;) {
    const auto c = static_cast<unsigned char>(*pos_);
    if (is_space(c)) {
      if (c == '\n') {
        ++line_;
        line_start_ = offset(pos_) + 1;
      }
      ++pos_;
      continue;
    }
    if (at_chunk_end() && refill()) continue;
    break;
  }
  const TextPosition where = position(pos_);
  if (at_chunk_end()) return {Status::kEnd, 0, where, 0};

  bool negative = false;
  if (*pos_ == '+' || *pos_ == '-') {
    negative = *pos_ == '-';
    ++pos_;
    if (at_chunk_end()) refill();
  }
  if (static_cast<unsigned char>(*pos_ - '0') > 9) {
    const int found = at_chunk_end() ? -1 : static_cast<unsigned char>(*pos_);
    return {Status::kNoDigits, 0, where, found};
  }

  uint64_t value = 0;
  for (;;) {
    const auto digit = static_cast<unsigned char>(*pos_ - '0');
    if (digit <= 9) {
      // Saturates just above the 32-bit range, so any number of digits is safe.
      value = value * 10 + digit;
      if (value > kMaxNumber) value = kMaxNumber + 1;
      ++pos_;
      continue;
    }
    if (at_chunk_end() && refill()) continue;
    break;
  }
  if (value > kMaxNumber) return {Status::kTooLarge, 0, where, 0};
  auto number = static_cast<uint32_t>(value);
  if (negative) number = static_cast<uint32_t>(0u - number);
  return {Status::kNumber, number, where, 0};
}

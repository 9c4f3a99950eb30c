#include "io/number_scanner.h"

namespace {

constexpr uint64_t kMaxNumber = 0xFFFFFFFFull;

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

NumberScanner::NumberScanner(InputSource& source) : source_(source), buffer_(new char[kChunk + 1]) {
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
  // The cursor lives in a local between refills so that it stays in a register.
  const char* p = pos_;
  for (;;) {
    while (*p == ' ') ++p;  // the usual separator
    const auto c = static_cast<unsigned char>(*p);
    if (is_space(c)) {
      if (c == '\n') {
        ++line_;
        line_start_ = offset(p) + 1;
      }
      ++p;
      continue;
    }
    if (p != end_) break;
    pos_ = p;
    const bool more = refill();
    p = pos_;  // refill moves the cursor to the new chunk, even an empty one
    if (!more) break;
  }
  const TextPosition where = position(p);
  if (p == end_) {
    pos_ = p;
    return {Status::kEnd, 0, where, 0};
  }

  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
    if (p == end_) {
      pos_ = p;
      refill();
      p = pos_;
    }
  }
  if (static_cast<unsigned char>(*p - '0') > 9) {
    pos_ = p;
    const int found = p == end_ ? -1 : static_cast<unsigned char>(*p);
    return {Status::kNoDigits, 0, where, found};
  }

  uint64_t value = 0;
  for (;;) {
    // A plain loop over the digits, which the compiler lays out as one.
    for (auto digit = static_cast<unsigned char>(*p - '0'); digit <= 9;
         digit = static_cast<unsigned char>(*++p - '0')) {
      // Saturates just above the 32-bit range, so any number of digits is safe.
      value = value * 10 + digit;
      if (value > kMaxNumber) value = kMaxNumber + 1;
    }
    if (p != end_) break;
    pos_ = p;
    const bool more = refill();
    p = pos_;  // refill moves the cursor to the new chunk, even an empty one
    if (!more) break;
  }
  pos_ = p;
  if (value > kMaxNumber) return {Status::kTooLarge, 0, where, 0};
  auto number = static_cast<uint32_t>(value);
  if (negative) number = static_cast<uint32_t>(0u - number);
  return {Status::kNumber, number, where, 0};
}

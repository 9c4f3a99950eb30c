#include "io/number_scanner.h"

#include "io/ascii.h"

namespace {

constexpr uint64_t kMaxNumber = 0xFFFFFFFFull;
constexpr uint64_t kSaturated = 999'999'999'999'999'999ull;  // the largest of 18 digits

}  // namespace

std::string NumberScanner::Token::typed() const {
  if (digits > 18) return "a number of " + std::to_string(digits) + " digits";
  std::string text = std::to_string(magnitude);
  text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  if (sign != 0) text.insert(text.begin(), sign);
  return text;
}

std::string NumberScanner::Token::quoted() const {
  const std::string text = typed();
  if (status != Status::kNumber) return text;
  const std::string plain = std::to_string(value);
  return text == plain ? text : text + " (" + plain + ")";
}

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
    if (is_space(*p)) {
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
    return {Status::kEnd, 0, where};
  }

  char sign = 0;
  if (*p == '+' || *p == '-') {
    sign = *p;
    ++p;
    if (p == end_) {
      pos_ = p;
      refill();
      p = pos_;
    }
  }
  if (static_cast<unsigned char>(*p - '0') > 9) {
    pos_ = p;
    Token token{Status::kNoDigits, 0, where};
    token.sign = sign;
    token.found = p == end_ ? -1 : static_cast<unsigned char>(*p);
    return token;
  }

  uint64_t value = 0;
  uint64_t digits = 0;
  for (;;) {
    // A plain loop over the digits, which the compiler lays out as one.
    const char* const first = p;
    for (auto digit = static_cast<unsigned char>(*p - '0'); digit <= 9;
         digit = static_cast<unsigned char>(*++p - '0')) {
      // Saturates far above the 32-bit range, so any number of digits is
      // safe, and a number too large is known as typed up to 18 digits.
      value = value * 10 + digit;
      if (value > kSaturated) value = kSaturated;
    }
    digits += static_cast<uint64_t>(p - first);
    if (p != end_) break;
    pos_ = p;
    const bool more = refill();
    p = pos_;  // refill moves the cursor to the new chunk, even an empty one
    if (!more) break;
  }
  pos_ = p;
  Token token{value > kMaxNumber ? Status::kTooLarge : Status::kNumber, 0, where};
  token.sign = sign;
  token.digits = digits;
  token.magnitude = value;
  if (token.status == Status::kNumber) {
    token.value = static_cast<uint32_t>(value);
    if (sign == '-') token.value = static_cast<uint32_t>(0u - token.value);
  }
  return token;
}

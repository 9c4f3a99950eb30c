// Keeping the first bytes of an output that may be astronomically long, for
// tests and fuzzing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/byte_stream.h"

/// Thrown by CappedSink once it holds its cap and more is written.
struct SinkFull {};

/// Keeps what is written up to `cap` bytes, then stops the writing.
class CappedSink : public StringSink {
 public:
  explicit CappedSink(size_t cap) : StringSink(cap), cap_(cap) {}
  void write(std::string_view bytes) override {
    StringSink::write(bytes);
    if (bytes_written() > cap_) throw SinkFull{};
  }

 private:
  size_t cap_;
};

/// The first `cap` bytes of what `write` writes to the BufferedWriter it is given.
template <typename Write>
std::string first_bytes(size_t cap, Write write) {
  CappedSink sink(cap);
  try {
    BufferedWriter out(sink);
    write(out);
    out.flush();
  } catch (const SinkFull&) {
  }
  return sink.text();
}

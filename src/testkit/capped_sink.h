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

/// How many bytes `write` writes to the BufferedWriter it is given, none of
/// them kept, up to `cap`: a count above `cap` means it went on past it.
template <typename Write>
size_t bytes_written(size_t cap, Write write) {
  struct Counting : OutputSink {
    void write(std::string_view bytes) override {
      count += bytes.size();
      if (count > cap) throw SinkFull{};
    }
    size_t cap = 0;
    size_t count = 0;
  } sink;
  sink.cap = cap;
  try {
    BufferedWriter out(sink);
    write(out);
    out.flush();
  } catch (const SinkFull&) {
  }
  return sink.count;
}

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

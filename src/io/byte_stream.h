// Byte sources and sinks that the run reads from and writes to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

/// A read or write that the system refused.
class StreamError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Reads up to `capacity` bytes; returns 0 only at the end of the input.
  /// Throws StreamError when the read fails.
  virtual size_t read(char* buffer, size_t capacity) = 0;
  /// The bytes still to be read when the source can tell at once (a regular
  /// file), else 0. A hint for sizing buffers: reading decides the end.
  virtual uint64_t bytes_left_hint() const { return 0; }
};

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  /// Writes all of `bytes`; throws StreamError when that fails.
  virtual void write(std::string_view bytes) = 0;
};

/// Reads a file descriptor (standard input in a run). A failed read throws
/// "`failure`: the system's reason".
class FdSource : public InputSource {
 public:
  explicit FdSource(int fd, const char* failure = "cannot read standard input")
      : fd_(fd), failure_(failure) {}
  size_t read(char* buffer, size_t capacity) override;
  uint64_t bytes_left_hint() const override;

 private:
  int fd_;
  const char* failure_;
};

/// Writes a file descriptor (standard output in a run), unbuffered.
class FdSink : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

/// Reads bytes held in memory; the caller keeps them alive.
class MemorySource : public InputSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
  size_t read(char* buffer, size_t capacity) override;
  uint64_t bytes_left_hint() const override { return rest_.size(); }

 private:
  std::string_view rest_;
};

/// Collects what is written, up to a cap; the rest is counted and dropped.
class StringSink : public OutputSink {
 public:
  explicit StringSink(size_t cap = std::string::npos) : cap_(cap) {}
  void write(std::string_view bytes) override;
  const std::string& text() const { return text_; }
  size_t bytes_written() const { return written_; }

 private:
  size_t cap_;
  std::string text_;
  size_t written_ = 0;
};

/// Buffers small writes into large ones. flush() must be called at the end:
/// a failed write surfaces there at the latest, never silently.
class BufferedWriter {
 public:
  explicit BufferedWriter(OutputSink& sink) : sink_(sink), buffer_(new char[kCapacity]) {}
  void write(std::string_view bytes) {
    const size_t n = bytes.size();
    if (n <= kCapacity - used_) {
      char* out = buffer_.get() + used_;
      if (n <= 16) {
        copy_short(out, bytes.data(), n);  // the common case: a few bytes
      } else {
        std::memcpy(out, bytes.data(), n);
      }
      used_ += n;
      return;
    }
    write_through(bytes);
  }
  void flush();

 private:
  static constexpr size_t kCapacity = 64 * 1024;
  void write_through(std::string_view bytes);
  // Up to 16 bytes with a few fixed-size moves instead of a call; the two
  // moves of each pair may overlap, and neither reads outside the n bytes.
  static void copy_short(char* out, const char* in, size_t n) {
    if (n >= 8) {
      move_fixed<8>(out, in);
      move_fixed<8>(out + n - 8, in + n - 8);
    } else if (n >= 4) {
      move_fixed<4>(out, in);
      move_fixed<4>(out + n - 4, in + n - 4);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
  }
  template <size_t kBytes>
  static void move_fixed(char* out, const char* in) {
    char word[kBytes];
    std::memcpy(word, in, kBytes);
    std::memcpy(out, word, kBytes);
  }

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

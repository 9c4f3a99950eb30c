// Byte sources and sinks that the run reads from and writes to.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

/// Input the user gave that the tool rejects: reported once, exit status 1.
class InputError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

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
};

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  /// Writes all of `bytes`; throws StreamError when that fails.
  virtual void write(std::string_view bytes) = 0;
};

/// Reads a file descriptor (standard input in a run).
class FdSource : public InputSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  size_t read(char* buffer, size_t capacity) override;

 private:
  int fd_;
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
    if (bytes.size() <= kCapacity - used_) {  // the common case: a short piece
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    write_through(bytes);
  }
  void flush();

 private:
  static constexpr size_t kCapacity = 64 * 1024;
  void write_through(std::string_view bytes);

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

/*
 * Moves bytes to and from file descriptors and memory. Descriptor reads and writes interrupted by
 * a signal are repeated, and their other errors throw StreamError. BufferedWriter gathers small
 * writes and passes them to its sink in order.
 */
#include "io/byte_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string system_message(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

size_t FdSource::read(char* buffer, size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw StreamError(system_message(failure_));
  }
}

uint64_t FdSource::bytes_left_hint() const {
  struct stat status {};
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  // A position past the end would make the difference negative, and huge once cast to unsigned.
  if (at < 0 || at > status.st_size) return 0;
  return static_cast<uint64_t>(status.st_size - at);
}

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw StreamError(system_message("cannot write standard output"));
    }
    // The system may take only part: of 10 bytes with 4 taken, 6 go round again.
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

size_t MemorySource::read(char* buffer, size_t capacity) {
  const size_t n = std::min(capacity, rest_.size());
  if (n != 0) std::memcpy(buffer, rest_.data(), n);
  rest_.remove_prefix(n);
  return n;
}

void StringSink::write(std::string_view bytes) {
  written_ += bytes.size();
  // With a cap of 5 and 3 bytes held, writing 4 keeps 2 and counts 4.
  if (text_.size() < cap_) text_.append(bytes.substr(0, cap_ - text_.size()));
}

void BufferedWriter::write_through(std::string_view bytes) {
  // The older bytes must leave first, or a large write would overtake them.
  flush();
  if (bytes.size() >= kCapacity) {
    sink_.write(bytes);
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void BufferedWriter::flush() {
  if (used_ == 0) return;
  const size_t n = used_;
  used_ = 0;  // a failed write drops the buffer rather than write it twice
  sink_.write(std::string_view(buffer_.get(), n));
}

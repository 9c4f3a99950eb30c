/*
 * Drains a descriptor into one string, turning a failed open or read into a message and no value.
 */
#include "io/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/byte_stream.h"

std::optional<std::string> read_whole_file(const std::string& file, std::string& failure) {
  const bool standard_input = file == "-";
  const int fd = standard_input ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure = file + ": cannot open: " + std::strerror(errno);
    return std::nullopt;
  }
  // Engaged from the start, so an empty input yields an empty string, not nullopt.
  std::optional<std::string> text(std::in_place);
  FdSource source(fd, "cannot read");
  try {
    text->reserve(source.bytes_left_hint());
    char chunk[1 << 16];
    for (size_t got; (got = source.read(chunk, sizeof chunk)) != 0;) text->append(chunk, got);
  } catch (const StreamError& e) {
    failure = file + ": " + e.what();
    // Bytes read before the error are dropped, never returned as a partial text.
    text.reset();
  }
  if (!standard_input) close(fd);
  return text;
}

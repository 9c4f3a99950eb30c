// A file written whole or not at all.
#pragma once

#include <string>
#include <string_view>

/// A new file beside `destination` that becomes it only when committed: the
/// file the user named is never left half written. A symbolic link is
/// written through, not replaced; the new file gets the permissions of the
/// file it replaces, or those a new file would get. Dropped uncommitted,
/// the partial file is removed.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& destination);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Empty when the file is ready to be written, else why not.
  const std::string& failure() const { return failure_; }
  /// The descriptor to write to; the caller may hand it to a child.
  int fd() const { return fd_; }
  /// Closes the descriptor, then puts the file in its place. Returns an
  /// empty string, or why it could not.
  std::string commit();
  /// Writes `bytes` whole, then commits. Returns an empty string, or why
  /// the file could not be written.
  std::string write_and_commit(std::string_view bytes);

 private:
  std::string target_;
  std::string partial_;
  std::string failure_;
  int fd_ = -1;
  bool committed_ = false;
};

/*
 * Writes to a hidden temporary file in the target's own directory and renames it over the target
 * at commit. The constructor resolves the target, creates the file and sets its mode; an error
 * there stays in failure_, and both commit paths return it before they touch the descriptor. The
 * destructor closes and deletes what was not committed.
 */
#include "os/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::string with_errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file that `file` names: a symbolic link is written through, not replaced.
std::filesystem::path destination_of(const std::string& file) {
  std::error_code error;
  if (std::filesystem::is_symlink(file, error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (!error) return resolved;
  }
  return file;
}

// The permissions a new file would get, or those of the file it replaces.
mode_t mode_for(const std::filesystem::path& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // umask() tells the mask only by replacing it, so it is put back at once. A mask of 022 gives a
  // new file 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& destination) {
  const std::filesystem::path target = destination_of(destination);
  target_ = target.string();
  // The same directory keeps the rename within one file system in the plain case; a bare name has
  // no parent, so it gets ".".
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  const std::string pattern = (directory / hidden).string();
  // mkstemp writes the name it chose over the X's, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    failure_ = with_errno("cannot write");
    return;
  }
  partial_ = name.data();
  // mkstemp creates the file with mode 0600, whatever the target has.
  if (fchmod(fd_, mode_for(target)) != 0) failure_ = with_errno("cannot write");
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !partial_.empty()) std::remove(partial_.c_str());
}

std::string AtomicFile::commit() {
  if (!failure_.empty()) return failure_;
  const int fd = fd_;
  // Cleared before the close, so that the destructor never closes the same number again, even when
  // close fails.
  fd_ = -1;
  if (close(fd) != 0) return with_errno("cannot write");
  if (std::rename(partial_.c_str(), target_.c_str()) != 0) return with_errno("cannot write");
  committed_ = true;
  return "";
}

std::string AtomicFile::write_and_commit(std::string_view bytes) {
  if (!failure_.empty()) return failure_;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return with_errno("cannot write");
    }
    // A write may take fewer bytes than asked; the next round goes on from there.
    done += static_cast<size_t>(wrote);
  }
  return commit();
}

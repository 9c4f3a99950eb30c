// The names one input gives (functions, blocks, source files), each distinct
// text stored once.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

/// Interns texts: equal texts share one stored copy, so a name that an input
/// gives once and applies many times (a default label, a cluster label shared
/// by many functions, a file name on every block) costs its bytes once.
/// Views stay valid as long as the table, which never moves a stored text.
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  /// The stored copy of `text`, the same view for every equal text.
  std::string_view intern(std::string_view text) {
    if (const auto found = index_.find(text); found != index_.end()) return *found;
    const std::string& stored = texts_.emplace_back(text);
    bytes_ += stored.size();
    return *index_.insert(stored).first;
  }

  /// The bytes of every distinct text stored.
  size_t bytes() const { return bytes_; }
  size_t size() const { return texts_.size(); }

 private:
  std::deque<std::string> texts_;  // a deque never moves its elements as it grows
  std::unordered_set<std::string_view> index_;
  size_t bytes_ = 0;
};

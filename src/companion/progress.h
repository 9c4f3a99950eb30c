// A one-line progress bar on standard error, for a terminal.
#pragma once

#include <chrono>
#include <cstddef>

/// "isomorfismo-cfg: 12/40 units, 345 functions, 0:12 so far, about 0:28
/// left", rewritten in place at most ten times a second, and cleared at the
/// end. Shows nothing when it is not enabled (standard error no terminal,
/// or --quiet).
class Progress {
 public:
  Progress(bool enabled, size_t total);
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void update(size_t done, size_t functions);
  /// Takes the line away, before other lines go to standard error.
  void clear();

 private:
  bool enabled_;
  size_t total_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

// The functions a build accepted as they were: written once, then read back
// so that only new or worse functions fail its gates.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/findings.h"
#include "analysis/function_analysis.h"

/// One line a function: the source file (the input's, when the input gives
/// no lines), the function's name, its graph's digest, its essential and
/// cyclomatic complexity and whether the single pass reduced it.
class Baseline {
 public:
  struct Entry {
    std::string digest;
    int64_t essential;
    int64_t cyclomatic;
    bool reduced;
  };

  /// The function's key: where it is, and its name.
  static std::pair<std::string, std::string> key_of(const FunctionAnalysis& result);
  static Entry entry_of(const FunctionAnalysis& result);

  /// Reads a baseline file. Returns an empty string, or what is wrong,
  /// "FILE:LINE: ...".
  std::string read(const std::string& file);
  /// The function is in the baseline as it is (the same graph), or was
  /// there under its name no better than it is now: its gates fail nothing.
  bool excuses(const FunctionAnalysis& result) const;

  void add(const FunctionAnalysis& result);
  /// The baseline as a file's text, functions in the order added.
  std::string text() const;

 private:
  std::map<std::pair<std::string, std::string>, std::vector<Entry>> entries_;
  std::vector<std::pair<std::pair<std::string, std::string>, Entry>> in_order_;
};

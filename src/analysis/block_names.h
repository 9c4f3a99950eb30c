// What a function's blocks are called: the input's names, or numbers.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/name_table.h"

/// Vertex v's name is at v - 1. Names a reader gave are views into its
/// table, which this keeps alive; the native format names none, and its
/// vertices are called by their numbers, all kept in one string.
class BlockNames {
 public:
  BlockNames(std::shared_ptr<const NameTable> table, std::vector<std::string_view> names)
      : table_(std::move(table)), names_(std::move(names)) {}
  /// "1", "2", ... "count".
  explicit BlockNames(uint32_t count) {
    std::vector<uint32_t> ends;
    ends.reserve(count);
    for (uint32_t v = 1; v <= count; ++v) {
      const std::string digits = std::to_string(v);
      numbers_.insert(numbers_.end(), digits.begin(), digits.end());
      ends.push_back(static_cast<uint32_t>(numbers_.size()));
    }
    names_.reserve(count);
    uint32_t begin = 0;
    for (const uint32_t end : ends) {
      names_.emplace_back(numbers_.data() + begin, end - begin);
      begin = end;
    }
  }

  std::string_view operator()(uint32_t vertex) const {
    assert(vertex >= 1 && vertex <= names_.size() && "a block that has no name here");
    return names_[vertex - 1];
  }
  const std::vector<std::string_view>& all() const { return names_; }

 private:
  std::shared_ptr<const NameTable> table_;
  std::vector<char> numbers_;  // moved, its room stays where the views point
  std::vector<std::string_view> names_;
};

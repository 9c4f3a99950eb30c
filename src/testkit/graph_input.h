// Flow graphs written as the native input, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// Arcs u -> v between 1-based vertex numbers, in input order.
using EdgeList = std::vector<std::pair<uint32_t, uint32_t>>;

/// The input text: the vertex count on a line, then one arc a line.
inline std::string graph_input(uint32_t n, const EdgeList& arcs) {
  std::string text = std::to_string(n) + "\n";
  text.reserve(text.size() + arcs.size() * 12);
  for (const auto& [u, v] : arcs) {
    text += std::to_string(u);
    text += ' ';
    text += std::to_string(v);
    text += '\n';
  }
  return text;
}

/// The path 1 -> 2 -> ... -> n.
inline EdgeList path_arcs(uint32_t n) {
  EdgeList arcs;
  for (uint32_t v = 1; v < n; ++v) arcs.emplace_back(v, v + 1);
  return arcs;
}

/// A graph written with named vertices, numbered in order of first mention.
class NamedGraph {
 public:
  void arc(const std::string& u, const std::string& v, int times = 1) {
    const uint32_t from = id(u);  // u is numbered before v when both are new
    const uint32_t to = id(v);
    for (int i = 0; i < times; ++i) arcs_.emplace_back(from, to);
  }
  uint32_t id(const std::string& name) {
    return ids_.emplace(name, static_cast<uint32_t>(ids_.size() + 1)).first->second;
  }
  uint32_t vertex_count() const { return static_cast<uint32_t>(ids_.size()); }
  const EdgeList& arcs() const { return arcs_; }
  std::string input() const { return graph_input(vertex_count(), arcs_); }

 private:
  std::map<std::string, uint32_t> ids_;
  EdgeList arcs_;
};

/// Each level i: v_i -> x_i three times and x_i -> v_{i+1}, over a chain of
/// joins j_{i+1} -> j_i twice; v_levels -> j_levels closes it. Each level is a
/// case of three identical branches whose join is the next level, so the
/// text triples with every level: 40 levels write about 3^40 bytes, far more
/// than any memory. Names start with `prefix`.
inline void add_tripling_chain(NamedGraph& g, const std::string& prefix, int levels) {
  const auto name = [&prefix](const char* kind, int i) {
    return prefix + kind + std::to_string(i);
  };
  for (int i = 0; i < levels; ++i) {
    g.arc(name("v", i), name("x", i), 3);
    g.arc(name("x", i), name("v", i + 1));
  }
  for (int i = 0; i < levels; ++i) g.arc(name("j", i + 1), name("j", i), 2);
  g.arc(name("v", levels), name("j", levels));
}

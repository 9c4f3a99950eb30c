#include "graphviz/llvm_dump.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphviz/cgraph_reader.h"
#include "graphviz/function_builder.h"
#include "io/demangle.h"

namespace {

// A block's name is its label up to the first ':' ("{%6:\l6: ..." names %6,
// "{for.cond:\l..." names for.cond), record escapes undone; the node's own
// name when that leaves nothing.
std::string llvm_block(std::string_view label, const char* node) {
  if (!label.empty() && label.front() == '{') label.remove_prefix(1);
  std::string name;
  for (size_t i = 0; i < label.size() && name.size() <= kMostBlockNameBytes; ++i) {
    char c = label[i];
    if (c == '\\' && i + 1 < label.size()) {
      c = label[++i];
      if (c == 'l' || c == 'n' || c == 'r') break;
    } else if (c == ':' || c == '|' || c == '}') {
      break;
    }
    name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? node : name;
}

// The successor order: tail ports s0, s1, ... (all successors past the 64th
// leave from s64), then the file's order.
long port_of(std::string_view port) {
  if (port.size() < 2 || port[0] != 's') return -1;
  long value = 0;
  const auto [end, error] = std::from_chars(port.data() + 1, port.data() + port.size(), value);
  return error == std::errc() && end == port.data() + port.size() ? value : -1;
}

// The nodes in the order of their statements, "\tNode0x... [...]", which is
// the function's block order; a node without a statement comes after, in the
// order it was first named.
std::vector<Agnode_t*> in_declaration_order(const DotGraph& in) {
  std::unordered_map<std::string_view, size_t> rank;
  if (in.text != nullptr) {
    for (const DotText::Graph::Declared& d : in.text->declared) rank.emplace(d.name, rank.size());
  }
  std::vector<Agnode_t*> nodes;
  for (Agnode_t* n = agfstnode(in.graph); n != nullptr; n = agnxtnode(in.graph, n)) {
    nodes.push_back(n);
  }
  const auto rank_of = [&rank](Agnode_t* n) {
    const auto found = rank.find(agnameof(n));
    return found == rank.end() ? rank.size() : found->second;
  };
  std::stable_sort(nodes.begin(), nodes.end(),
                   [&rank_of](Agnode_t* a, Agnode_t* b) { return rank_of(a) < rank_of(b); });
  return nodes;
}

}  // namespace

std::optional<std::string> llvm_dump_function(Agraph_t* g) {
  static constexpr std::string_view kStart = "CFG for '", kEnd = "' function";
  const std::string_view name(agnameof(g));
  if (name.size() < kStart.size() + kEnd.size() || name.rfind(kStart, 0) != 0 ||
      name.substr(name.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  return std::string(name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size()));
}

void read_llvm_dump(const DotGraph& in, const std::string& name) {
  Agraph_t* g = in.graph;
  FunctionBuilder f(in.names, demangled(name));
  const Attribute label(g, AGNODE, "label"), tailport(g, AGEDGE, "tailport");
  // Attribute values are read once each: cgraph keeps one copy of each
  // distinct value, which a default gives every node or edge.
  std::unordered_map<const char*, std::string> block_of_label;
  std::unordered_map<const char*, long> port_of_value;
  for (Agnode_t* n : in_declaration_order(in)) {
    const std::string_view value = label.of(n);
    const auto [it, added] = block_of_label.emplace(value.data(), std::string());
    if (added) it->second = llvm_block(value, "");
    f.add_vertex(n, it->second.empty() ? std::string_view(agnameof(n)) : it->second);
  }
  if (const auto error = f.size_error("function " + f.name(), in.line)) {
    in.sink.function_failed(f.name(), *error);
    return;
  }
  for (Agnode_t* node : f.nodes()) {
    std::vector<Agedge_t*> edges = out_edges_in_file_order(g, node);
    std::vector<std::pair<long, Agedge_t*>> keyed;
    keyed.reserve(edges.size());
    for (Agedge_t* e : edges) {
      const std::string_view value = tailport.of(e);
      const auto [it, added] = port_of_value.emplace(value.data(), 0);
      if (added) it->second = port_of(value);
      keyed.emplace_back(it->second, e);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [port, e] : keyed) f.add_arc(node, aghead(e));
  }
  in.sink.function(f.take());
}

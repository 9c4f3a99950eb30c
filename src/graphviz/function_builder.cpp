/*
 * Assembles one function's flow graph from cgraph nodes: vertices are numbered as they are added,
 * arcs become pairs of those numbers, and the result is moved out at the end. Both ends of an arc
 * must therefore be added before it, and taking the graph comes last.
 */
#include "graphviz/function_builder.h"

#include <algorithm>

// The dots come on top of `most`: with 4, "abcdef" becomes "abcd...", 7 bytes.
std::string cut_name(std::string_view name, size_t most) {
  if (name.size() <= most) return std::string(name);
  return std::string(name.substr(0, most)) + "...";
}

FunctionBuilder::FunctionBuilder(const std::shared_ptr<NameTable>& names, std::string_view name)
    : names_(*names) {
  function_.names = names;
  function_.name = names_.intern(cut_name(name, kMostFunctionNameBytes));
}

void FunctionBuilder::add_vertex(Agnode_t* node, std::string_view block) {
  // Numbers start at 1, so vertex v has its name at blocks[v - 1].
  numbers_.emplace(node, static_cast<uint32_t>(nodes_.size() + 1));
  nodes_.push_back(node);
  function_.blocks.push_back(block.size() <= kMostBlockNameBytes
                                 ? names_.intern(block)
                                 : names_.intern(cut_name(block, kMostBlockNameBytes)));
}

void FunctionBuilder::add_arc(Agnode_t* from, Agnode_t* to) {
  // Arcs hold 16-bit numbers: 65537 would wrap to 1, so the size has to be checked before arcs are
  // added.
  function_.graph.arcs.push_back(
      {static_cast<uint16_t>(numbers_.at(from)), static_cast<uint16_t>(numbers_.at(to))});
}

std::optional<InputError> FunctionBuilder::size_error(const std::string& called,
                                                      uint64_t line) const {
  if (size() == 0) return InputError(called + " has no blocks", TextPosition{line, 0});
  if (size() <= kMaxVertices) return std::nullopt;
  return InputError(called + " has " + std::to_string(size()) + " blocks, above the limit of " +
                        std::to_string(kMaxVertices),
                    TextPosition{line, 0});
}

FunctionGraph FunctionBuilder::take() {
  function_.graph.vertex_count = static_cast<uint32_t>(nodes_.size());
  return std::move(function_);
}

std::vector<Agedge_t*> out_edges_in_file_order(Agraph_t* g, Agnode_t* n) {
  std::vector<Agedge_t*> edges;
  for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) edges.push_back(e);
  // AGSEQ grows as cgraph creates edges, so sorting by it gives file order whatever order the walk
  // has: "c -> d; c -> b; c -> d" yields d, b, d.
  std::sort(edges.begin(), edges.end(),
            [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
  return edges;
}

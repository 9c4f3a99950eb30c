/*
 * Builds a function's whole result in one constructor chain, where the order in which members are
 * initialised matters. The private constructor lets the structure part copy the graph and the
 * prime decomposition read it before the pass takes the graph by move and reports its structures
 * to the tree. The body then derives the root, the leftover and the measures from the finished
 * pass and tree.
 */
#include "analysis/function_analysis.h"

#include <utility>

FunctionAnalysis::FunctionAnalysis(std::string file, FunctionGraph function,
                                   const RunMemory& memory, ResultParts parts,
                                   const PrimeOptions& prime_options)
    : FunctionAnalysis(std::move(file), function.name,
                       BlockNames(std::move(function.names), std::move(function.blocks)),
                       std::move(function.graph), memory, parts, prime_options) {
  // The delegated constructor was handed the names, blocks and graph of `function`; its lines and
  // location are still whole here.
  lines_ = std::move(function.lines);
  location_ = function.location;
}

FunctionAnalysis::FunctionAnalysis(std::string file, GraphData graph, const RunMemory& memory,
                                   ResultParts parts, const PrimeOptions& prime_options)
    : FunctionAnalysis(std::move(file), std::nullopt,
                       BlockNames(parts.structure || parts.primes ? graph.vertex_count : 0),
                       std::move(graph), memory, parts, prime_options) {}

// The tree follows the pass as it goes; the rest is read from both after.
FunctionAnalysis::FunctionAnalysis(std::string file, std::optional<std::string_view> name,
                                   BlockNames blocks, GraphData graph, const RunMemory& memory,
                                   ResultParts parts, const PrimeOptions& prime_options)
    : file_(std::move(file)),
      name_(name),
      blocks_(std::move(blocks)),
      vertices_(graph.vertex_count),
      arcs_(graph.arcs.size()),
      structure_(parts.structure ? std::optional<Structure>(std::in_place, graph) : std::nullopt),
      primes_(parts.primes
                  ? std::optional<PrimeDecomposition>(decompose_primes(graph, prime_options))
                  : std::nullopt),
      pass_(std::move(graph), memory, GraphEnd::kRelease,
            structure_ ? &structure_->tree : nullptr) {
  if (!structure_) return;
  Structure& s = *structure_;
  s.root = s.tree.node_of(1);
  s.leftover = leftover_of(pass_, s.tree, s.root);
  // Signed, since a graph can have fewer arcs than vertices; 9 arcs over 8 vertices give 3.
  s.measures.cyclomatic = static_cast<int64_t>(arcs()) - int64_t{vertices()} + 2;
  if (!s.leftover.reduced()) {
    s.measures.left_cyclomatic = static_cast<int64_t>(s.leftover.arc_count) -
                                 static_cast<int64_t>(s.leftover.parts.size()) + 2;
  }
  // The root's nodes alone, children before parents, so neither sweep below has to walk the tree
  // again.
  const std::span<const uint32_t> below_root(s.leftover.nodes.data(), s.leftover.first_part_node);
  s.measures.depth = s.tree.depth(s.root, below_root);
  s.expression_bytes = s.tree.text_bytes(s.root, below_root);
}

// One function's complete result: everything any view shows of it.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/block_names.h"
#include "analysis/graph_analysis.h"
#include "analysis/leftover.h"
#include "analysis/structure_tree.h"
#include "io/function_graph.h"
#include "io/graph_data.h"
#include "memory/run_memory.h"
#include "primes/prime_decomposition.h"
#include "text/text.h"

/// The single pass's numbers.
struct PassMeasures {
  /// McCabe's cyclomatic number of the input, e - n + 2.
  int64_t cyclomatic = 0;
  /// The same number for what the pass left, e - n + 2 over the arcs left
  /// and the vertices they touch; 1 when the pass reduced the graph. It
  /// measures this decomposition, which takes apart fewer shapes than
  /// McCabe's reduction does: his essential complexity is the prime
  /// decomposition's.
  int64_t left_cyclomatic = 1;
  /// The longest path in the tree, counted in nodes from vertex 1's down to a statement.
  size_t depth = 0;
};

/// What a result holds beyond its names, the graph and the expression, each
/// part built only when a view asks for it: a view declares the parts it
/// reads, and reads no other.
struct ResultParts {
  /// The tree of the structures, what the pass left, the measures; the
  /// graph as read, and the blocks' names where the input gives none.
  bool structure = false;
  /// The prime decomposition.
  bool primes = false;

  ResultParts& operator|=(const ResultParts& other) {
    structure = structure || other.structure;
    primes = primes || other.primes;
    return *this;
  }
};

/// A function read, decomposed and placed: its names and lines, the graph
/// as read, the expression, and the parts asked for. Built whole, and only
/// read afterwards; views take it by reference. The expression is a text of
/// the run's store, so one analysis lives at a time.
class FunctionAnalysis {
 public:
  /// A function a reader named. `file` is the input's name, "-" for
  /// standard input. Throws std::bad_alloc when memory runs out.
  FunctionAnalysis(std::string file, FunctionGraph function, const RunMemory& memory,
                   ResultParts parts, const PrimeOptions& prime_options = {});
  /// A graph of the native format, which names neither it nor its blocks.
  FunctionAnalysis(std::string file, GraphData graph, const RunMemory& memory, ResultParts parts,
                   const PrimeOptions& prime_options = {});
  FunctionAnalysis(const FunctionAnalysis&) = delete;
  FunctionAnalysis& operator=(const FunctionAnalysis&) = delete;

  const std::string& file() const { return file_; }
  /// The function's name; none for native input.
  const std::optional<std::string_view>& name() const { return name_; }
  /// The function's name, or for native input its file's.
  std::string_view title() const { return name_ ? *name_ : std::string_view(file_); }
  /// Vertex v's block: its name in the input, or its number (in the
  /// structure part).
  std::string_view block(uint32_t vertex) const { return blocks_(vertex); }
  const std::vector<std::string_view>& blocks() const { return blocks_.all(); }
  /// Each block's source lines, by vertex at v - 1; empty when the input has none.
  const std::vector<SourceLines>& lines() const { return lines_; }
  /// Vertex v's source lines, unknown when the input gives none.
  SourceLines lines_of(uint32_t vertex) const {
    return lines_.empty() ? SourceLines{} : lines_[vertex - 1];
  }
  /// Where the function is defined, when the input says.
  const SourceLines& location() const { return location_; }
  /// The compilation units that compiled the function, when a project was
  /// read; empty otherwise.
  const std::vector<std::string>& units() const { return units_; }
  void set_units(std::vector<std::string> units) { units_ = std::move(units); }

  /// The graph as read: in the structure part.
  const GraphData& graph() const { return structure().graph; }
  uint32_t vertices() const { return vertices_; }
  size_t arcs() const { return arcs_; }

  /// The single pass's expression: the label of vertex 1.
  const Text& expression() const { return pass_.expression(); }

  /// The structure part.
  const StructureTree& tree() const { return structure().tree; }
  /// Vertex 1's node in the tree.
  uint32_t root() const { return structure().root; }
  const Leftover& leftover() const { return structure().leftover; }
  const PassMeasures& measures() const { return structure().measures; }
  /// The expression's length in bytes, UINT64_MAX when at least that long.
  uint64_t expression_bytes() const { return structure().expression_bytes; }

  /// The primes part: the unique prime decomposition of the graph as read.
  const PrimeDecomposition& primes() const {
    assert(primes_ && "the primes part, which no view asked for");
    return *primes_;
  }
  /// The block that a vertex of the prime decomposition's graph stands
  /// for (the first of a folded condition), or 0 for its fresh end.
  uint32_t prime_block(uint32_t analysed) const { return primes().graph.origins[analysed].block; }
  /// That block's name, "(end)" for the fresh end.
  std::string_view prime_block_name(uint32_t analysed) const {
    const uint32_t b = prime_block(analysed);
    return b == 0 ? std::string_view("(end)") : block(b);
  }

  /// The single pass's run, with the contracted graph: for checks.
  const GraphAnalysis& pass() const { return pass_; }

 private:
  FunctionAnalysis(std::string file, std::optional<std::string_view> name, BlockNames blocks,
                   GraphData graph, const RunMemory& memory, ResultParts parts,
                   const PrimeOptions& prime_options);

  struct Structure {
    explicit Structure(const GraphData& input) : graph(input), tree(input.vertex_count) {}
    GraphData graph;
    StructureTree tree;
    uint32_t root = 0;
    Leftover leftover;
    PassMeasures measures;
    uint64_t expression_bytes = 0;
  };
  const Structure& structure() const {
    assert(structure_ && "the structure part, which no view asked for");
    return *structure_;
  }

  std::string file_;
  std::optional<std::string_view> name_;
  BlockNames blocks_;
  std::vector<SourceLines> lines_;
  SourceLines location_;
  std::vector<std::string> units_;
  uint32_t vertices_;
  size_t arcs_;
  std::optional<Structure> structure_;
  std::optional<PrimeDecomposition> primes_;  // made before the pass takes the graph
  GraphAnalysis pass_;
};

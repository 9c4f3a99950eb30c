// The decomposition of each function as one JSON object a line (JSON Lines).
#pragma once

#include "io/byte_stream.h"
#include "output/function_view.h"

/// One object a function:
///   "schema_version": 2, "file", "function" (null for native input),
///   "vertices", "arcs", "blocks" (vertex v's name at v - 1: every other
///   field names a block by its vertex number), "units" (in a project: the
///   units that compiled the function), "location" ({"file",
///   "line"} where the function is defined, or null), "lines" (each block's
///   {"file", "first", "last"} or null, or null when the input gives no
///   lines), "expression" (null when
///   longer than the limit), "expression_bytes", "reduced",
///   "remaining_arcs", "cyclomatic" (v(G) of the input), "left_cyclomatic"
///   (v of what the single pass left, 1 when reduced), "depth",
///   "left": {"parts": [{"vertex", "node", "input_from" (the block of the
///   input whose arcs the part's are), "removed" (by a contraction, which
///   left arcs pointing at it)}], "arcs": [[from, to]...], a parallel arc
///   repeated},
///   "removed_without_text": [vertex...],
///   "tree": {"root", "nodes": [{"id", "kind", "vertex", "branches" (a
///   case), "contracted_join" (an if-then the contraction read otherwise),
///   "children": [{"role", "node"}]}]}, children before parents, each node
///   once, the left parts' subtrees after vertex 1's;
///   "primes": {"text", "anchored" (the two lines of prime_line.h),
///   "essential" (McCabe's ev), "cyclomatic" (v of the graph decomposed),
///   "structured" (ev = 1), "named" (every prime named), "blocks", "arcs"
///   (of the graph decomposed), "notes": [{"kind", "blocks", "arcs"}] (what
///   the input rules changed), "conditions": [{"blocks"}] (the compound
///   conditions folded, first block first), "tree": {"root", "nodes":
///   [{"id", "kind" ("P1", "sequence", "prime"), "entry", "exit", "parts"
///   (a sequence's), "name" (a prime's, null when unnamed), "nodes",
///   "arcs", "v", "blocks", "slots": [{"block", "node"}]}]} children before
///   parents, "causes": [{"node", "kind", "words", "blocks", "arcs"}]}, its
///   blocks by name, "(end)" for the fresh end;
///   and "native" when asked for.
/// The expression is streamed into the object, never held; every other
/// field is linear in the graph.
class JsonView : public FunctionView {
 public:
  JsonView(BufferedWriter& out, const ViewSettings& settings) : out_(out), settings_(settings) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  ViewSettings settings_;
};

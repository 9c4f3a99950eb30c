// The decomposition of each function as one JSON object a line (JSON Lines).
#pragma once

#include "io/byte_stream.h"
#include "output/function_result.h"

/// {"file", "function", "vertices", "arcs", "expression", "reduced",
/// "remaining_arcs"}; with the tree, "cyclomatic", "essential", "depth",
/// "left" {"vertices", "arcs"}, "removed_without_text" and "tree" {"root",
/// "nodes": [{"id", "kind", "block", "branches" for a case, "children":
/// [{"role", "node"}]}]}, each node once; and "native" when asked for.
/// "function" is null for native input; the expression is streamed into the
/// object, never held.
class JsonView : public FunctionView {
 public:
  explicit JsonView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionResult& result) override;

 private:
  void write_structure(const FunctionResult& result);
  BufferedWriter& out_;
};

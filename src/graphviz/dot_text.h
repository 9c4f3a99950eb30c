// Where things are in a DOT text: its top-level graphs, the order of their
// node statements, and the line of any offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// A DOT text scanned once by the language's tokens: identifiers, numerals,
/// quoted strings with their escapes and "+" joins, HTML strings with their
/// nested brackets, comments, preprocessor lines, punctuation. Graphviz's
/// parser reads the graphs themselves; this finds what that parser does not
/// keep: where each top-level graph lies, and in which order its node
/// statements come (a node is made where it is first named, and an edge can
/// name a node before its statement). Linear in the text.
class DotText {
 public:
  struct Graph {
    size_t begin;   ///< the offset of its first token ("strict", "graph", "digraph")
    size_t end;     ///< just past its closing brace, or the end of the text
    uint64_t line;  ///< the 1-based line of `begin`
    /// A node statement: the node's name as Graphviz reads it (quotes
    /// removed, "\"" and line continuations undone, joined strings joined),
    /// and where the statement is.
    struct Declared {
      std::string_view name;
      size_t offset;
      uint64_t line;  ///< the 1-based line of `offset`
    };
    /// Its node statements in their order; a node declared twice comes twice.
    std::vector<Declared> declared;
  };

  explicit DotText(std::string_view text);

  const std::vector<Graph>& graphs() const { return graphs_; }
  /// The 1-based line of `offset`, counted from the start of the text: for
  /// a message, once. The graphs and node statements carry their own.
  uint64_t line_at(size_t offset) const;

 private:
  std::string_view text_;
  std::vector<Graph> graphs_;
  // The text of declared names whose quotes held escapes, which views in
  // `declared` point into: moving a vector keeps its bytes where they are.
  // Other quoted strings (labels, attributes) are never copied.
  std::vector<std::vector<char>> unescaped_;
};

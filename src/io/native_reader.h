// Reading the native format: the vertex count, then arcs as pairs of vertex numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/graph_data.h"
#include "io/input_error.h"
#include "io/number_scanner.h"

/// Why the arc list ended. Only kEndOfInput means that all of the input was read.
enum class ArcListEnd {
  kEndOfInput,  ///< nothing but white space after the last pair
  kNoNumber,    ///< a character that starts no number (after an optional sign)
  kTooLarge,    ///< a number above 4294967295
  kUnpaired,    ///< a last number without a partner, then the end of the input
};

/// A graph in the native format and where its arc list ended.
struct NativeGraph {
  GraphData graph;
  ArcListEnd end = ArcListEnd::kEndOfInput;
  /// The token that ended the list: the end of the input, the character or
  /// the number too large.
  NumberScanner::Token stop{};
  /// The first number of a pair whose second could not be read, which is
  /// dropped: set for kUnpaired, and for the others when they cut a pair.
  std::optional<NumberScanner::Token> unpaired;
};

/// Where and why the arc list ended before the end of the input, in words
/// ("line 3, column 5: found ',' where a vertex number should be"), or none
/// when it ended at the end of the input. It tells only what the scanner saw
/// up to that point: nothing after it is read.
std::optional<InputError> early_end(const NativeGraph& g);

/// Reads a whole graph in one forward pass: nothing after the end of the arc
/// list is read. Throws InputError when the input does not begin with a
/// vertex count of 1..kMaxVertices, or for a complete pair with an endpoint
/// outside 1..n. `arc_room` is how many arcs to reserve room for at once.
NativeGraph read_native_graph(NumberScanner& scanner, size_t arc_room = 0);

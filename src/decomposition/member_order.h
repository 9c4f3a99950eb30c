// Which successor of a two-way decision plays which part: the rules that
// the classifier's member order and the structure's text each follow.
#pragma once

#include "graph/vertex.h"

/// A two-way decision's successors by the part they play.
struct TwoWayParts {
  Vertex* inside;   ///< an if-then's body, a while loop's body
  Vertex* outside;  ///< an if-then's join, a while loop's exit
};

/// The part of the successor that leads first to `to`: the first successor
/// when it does, otherwise the second, whatever that one leads to. The text
/// reads an if-then this way (to = the other successor), and both the text
/// and the contraction read a while loop this way (to = the decision).
/// Precondition: v has two successors.
inline TwoWayParts by_first_successor(const Vertex& v, const Vertex* to) {
  Vertex* a = v.out_neighbors[0];
  Vertex* b = v.out_neighbors[1];
  if (is_same_vertex(first_successor(*a), to)) return {a, b};
  return {b, a};
}

/// The contraction's reading of an if-then: the first successor is the body
/// when the decision alone enters it, otherwise the second is, and the other
/// is the last member, whose successors the decision inherits. It agrees
/// with the text's reading unless the two successors lead to each other.
/// Precondition: v has two successors.
inline TwoWayParts if_then_by_in_degree(const Vertex& v) {
  Vertex* r = v.out_neighbors[0];
  Vertex* s = v.out_neighbors[1];
  if (r->in_degree == 1) return {r, s};
  return {s, r};
}

/// The text's reading of an if-then: the first successor is the body when it
/// leads first to the second; otherwise the second is.
/// Precondition: v has two successors.
inline TwoWayParts if_then_by_first_successor(const Vertex& v) {
  return by_first_successor(v, v.out_neighbors[1]);
}

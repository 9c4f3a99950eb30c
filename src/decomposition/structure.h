// The structures that the decomposition pass recognises, as values.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "decomposition/prime_classifier.h"
#include "decomposition/structure_kind.h"
#include "graph/vertex.h"

/// One recognised structure: the vertex whose label receives its text (the
/// visited vertex, or a post-tested loop's head) and its parts in the order
/// the text writes them, branches in their sorted order.
struct Structure {
  StructureKind kind;
  Vertex* head;
  Vertex* visited;  ///< where the pass was: a post-tested loop's test, else the head
  /// The parts after the head in text order, each in the role role(i) says.
  std::span<Vertex* const> parts;
  /// The member whose successors the head inherits in the contraction: the
  /// join or the exit, except in an if-then whose two successors lead to
  /// each other, where the contraction takes the other successor for the
  /// join than the text does.
  Vertex* successors_from;

  /// The branches of an if-then-else or a case.
  size_t branches() const { return parts.empty() ? 0 : parts.size() - 1; }
  PartRole role(size_t i) const { return part_role(kind, i, parts.size()); }
};

/// The structure that `match` found at v, described in the text's terms:
/// which successor is an if-then's body or a loop's body is decided by the
/// first successors, and the branches of an if-then-else or a case are
/// sorted in place in v's successor list by their labels. The parts live in
/// `parts`. Precondition: match.first is not '0'.
Structure describe_structure(const PrimeMatch& match, Vertex* v, std::vector<Vertex*>& parts);

/// Receives every structure the pass recognises, before its text is written
/// and before its contraction changes the graph: the head and the parts still
/// have the labels that the text is built of.
class StructureObserver {
 public:
  virtual ~StructureObserver() = default;
  virtual void on_structure(const Structure& structure) = 0;
};

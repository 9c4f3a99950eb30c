// The structures that the decomposition pass recognises, as values.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "decomposition/prime_classifier.h"
#include "graph/vertex.h"

enum class StructureKind {
  kStatement,       ///< a vertex without arcs, standing alone: 'a'
  kSequence,        ///< a statement followed by its only successor: 'b'
  kIfThen,          ///< 'c'
  kIfThenElse,      ///< 'd'
  kCase,            ///< three or more branches: 'e'
  kWhileLoop,       ///< pre-tested: 'f'
  kPostTestedLoop,  ///< 'g'
};

/// What a part is to its structure.
enum class PartRole {
  kThen,    ///< what follows a sequence's statement, or an if-then's body
  kBranch,  ///< an if-then-else's or a case's branch
  kJoin,    ///< where the branches meet
  kBody,    ///< a while loop's body
  kTest,    ///< a post-tested loop's test
  kExit,    ///< where a loop goes on
};

struct StructurePart {
  PartRole role;
  Vertex* vertex;
};

/// One recognised structure: the vertex whose label receives its text (the
/// visited vertex, or a post-tested loop's head) and its parts in the order
/// the text writes them, branches in their sorted order.
struct Structure {
  StructureKind kind;
  Vertex* head;
  Vertex* visited;  ///< where the pass was: a post-tested loop's test, else the head
  std::span<const StructurePart> parts;

  /// The branches of an if-then-else or a case.
  size_t branches() const { return parts.empty() ? 0 : parts.size() - 1; }
};

/// The structure that `match` found at v, described in the text's terms:
/// which successor is an if-then's body or a loop's body is decided by the
/// first successors, and the branches of an if-then-else or a case are
/// sorted in place in v's successor list by their labels. The parts live in
/// `parts`. Precondition: match.first is not '0'.
Structure describe_structure(const PrimeMatch& match, Vertex* v, std::vector<StructurePart>& parts);

/// Receives every structure the pass recognises, before its text is written
/// and before its contraction changes the graph: the head and the parts still
/// have the labels that the text is built of.
class StructureObserver {
 public:
  virtual ~StructureObserver() = default;
  virtual void on_structure(const Structure& structure) = 0;
};

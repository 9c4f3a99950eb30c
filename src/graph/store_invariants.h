// The vertex list's invariants, checked from outside: for tests and fuzzing.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "graph/vertex.h"

/// Empty when the store is consistent: every vertex's degrees equal its list
/// lengths, and every successor entry is matched by a predecessor entry (v
/// occurs in u's successors at most as often as u in v's predecessors).
/// `exact` also asks every predecessor entry to be matched; that holds until a
/// contraction has run, which may leave a surplus of predecessor entries.
/// Otherwise one description per broken invariant, each ending in "; ".
inline std::string store_invariant_violations(const Vertex::VertexList& list, bool exact) {
  std::string problems;
  std::map<std::pair<const Vertex*, const Vertex*>, long> balance;  // out entries minus in entries
  for (const auto& v : list) {
    const std::string name = "vertex " + std::to_string(v->id);
    if (v->in_degree < 0 || static_cast<size_t>(v->in_degree) != v->in_neighbors.size())
      problems += name + ": in_degree differs from its list; ";
    if (v->out_degree != v->out_neighbors.size())
      problems += name + ": out_degree differs from its list; ";
    for (const Vertex* w : v->out_neighbors) ++balance[{v.get(), w}];
    for (const Vertex* u : v->in_neighbors) --balance[{u, v.get()}];
  }
  for (const auto& [arc, surplus] : balance) {
    if (surplus > 0 || (exact && surplus < 0)) {
      problems += "arc " + std::to_string(arc.first->id) + "->" + std::to_string(arc.second->id) +
                  " stored unevenly; ";
    }
  }
  return problems;
}

#include "decomposition/structure.h"

#include <cassert>
#include <utility>

namespace {

bool label_less(const Vertex* a, const Vertex* b) {
  return !a->label.is(b->label) && text_compare(a->label, b->label) < 0;
}

// The two successors of a two-way decision: the first when it leads first to
// `to`, else the second, then the other.
std::pair<Vertex*, Vertex*> split_by_first_successor(Vertex* v, const Vertex* to) {
  Vertex* a = v->out_neighbors[0];
  Vertex* b = v->out_neighbors[1];
  if (is_same_vertex(first_successor(*a), to)) return {a, b};
  return {b, a};
}

}  // namespace

Structure describe_structure(const PrimeMatch& match, Vertex* v,
                             std::vector<StructurePart>& parts) {
  const auto& [code, members] = match;
  parts.clear();
  Structure s{StructureKind::kStatement, v, v, {}};
  switch (code) {
    case 'a':
      break;
    case 'b':
      s.kind = StructureKind::kSequence;
      parts.push_back({PartRole::kThen, v->out_neighbors.front()});
      break;
    case 'c': {
      // The first successor is the body when it leads first to the second;
      // otherwise the second is, whatever it leads to.
      s.kind = StructureKind::kIfThen;
      const auto [body, join] = split_by_first_successor(v, v->out_neighbors[1]);
      parts.push_back({PartRole::kThen, body});
      parts.push_back({PartRole::kJoin, join});
      break;
    }
    case 'd':
    case 'e':
      // Sorted where they are, so that the text does not depend on the order
      // in which the branches' arcs were given.
      s.kind = code == 'd' ? StructureKind::kIfThenElse : StructureKind::kCase;
      v->out_neighbors.sort(label_less);
      parts.reserve(v->out_degree + 1);
      for (Vertex* branch : v->out_neighbors) parts.push_back({PartRole::kBranch, branch});
      parts.push_back({PartRole::kJoin, first_successor(*v->out_neighbors.front())});
      break;
    case 'f': {
      s.kind = StructureKind::kWhileLoop;
      const auto [body, exit] = split_by_first_successor(v, v);
      parts.push_back({PartRole::kBody, body});
      parts.push_back({PartRole::kExit, exit});
      break;
    }
    case 'g':
      // The head survives the contraction and stands for the loop afterwards,
      // so it receives the text.
      s.kind = StructureKind::kPostTestedLoop;
      s.head = members[0];
      parts.push_back({PartRole::kTest, v});
      parts.push_back({PartRole::kExit, members[2]});
      break;
    default:
      assert(false && "no structure to describe");
  }
  s.parts = parts;
  return s;
}

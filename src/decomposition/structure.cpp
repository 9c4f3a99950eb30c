#include "decomposition/structure.h"

#include <cassert>
#include <utility>

#include "decomposition/label_order.h"
#include "decomposition/member_order.h"

Structure describe_structure(const PrimeMatch& match, Vertex* v, std::vector<Vertex*>& parts) {
  const auto& [code, members] = match;
  parts.clear();
  Structure s{kind_of_code(code), v, v, {}, members.back()};
  switch (code) {
    case 'a':
      break;
    case 'b':
      parts.push_back(v->out_neighbors.front());
      break;
    case 'c': {
      const TwoWayParts text = if_then_by_first_successor(*v);
      parts.push_back(text.inside);
      parts.push_back(text.outside);
      break;
    }
    case 'd':
    case 'e':
      // Sorted where they are, so that the text does not depend on the order
      // in which the branches' arcs were given.
      v->out_neighbors.sort(lex);
      parts.reserve(v->out_degree + 1);
      for (Vertex* branch : v->out_neighbors) parts.push_back(branch);
      parts.push_back(first_successor(*v->out_neighbors.front()));
      break;
    case 'f': {
      const TwoWayParts loop = by_first_successor(*v, v);
      parts.push_back(loop.inside);
      parts.push_back(loop.outside);
      break;
    }
    case 'g':
      // The head survives the contraction and stands for the loop afterwards,
      // so it receives the text.
      s.head = members[0];
      parts.push_back(v);
      parts.push_back(members[2]);
      break;
    default:
      assert(false && "no structure to describe");
  }
  s.parts = parts;
  return s;
}

#include "decomposition/decomposition.h"

#include <algorithm>

#include "decomposition/contraction.h"
#include "decomposition/prime_classifier.h"
#include "traversal/post_order.h"

namespace {

void append_group(std::string& text, const Vertex* v) {
  text += '(';
  text += v->label;
  text += ')';
}

// If-then-else and case: branches in label order, then the join, which every
// branch has as its first successor.
void append_branches(std::string& text, Vertex* v) {
  std::sort(v->out_neighbors.begin(), v->out_neighbors.end(), lex);
  for (const std::shared_ptr<Vertex>& branch : v->out_neighbors) append_group(text, branch.get());
  append_group(text, first_successor(*v->out_neighbors.front()));
}

// Writes the structure's text into the label it belongs to. The head of a
// post-tested loop receives the loop (test and exit), since it survives the
// contraction and stands for the whole structure afterwards.
void write_text(const PrimeMatch& match, Vertex* v) {
  const auto& [code, members] = match;
  Vertex* a = v->out_degree >= 1 ? v->out_neighbors[0].get() : nullptr;
  Vertex* b = v->out_degree >= 2 ? v->out_neighbors[1].get() : nullptr;
  std::string text = v->label;
  switch (code) {
    case 'a':
      text = "(" + v->label + ")";
      break;
    case 'b':
      text += "(2";
      text += a->label;
      text += ')';
      break;
    case 'c': {
      const bool a_is_body = is_same_vertex(first_successor(*a), b);
      text += "(3";
      append_group(text, a_is_body ? a : b);
      append_group(text, a_is_body ? b : a);
      text += ')';
      break;
    }
    case 'd':
    case 'e':
      text += '(';
      text += std::to_string(uint64_t{v->out_degree} + 4);
      append_branches(text, v);
      text += ')';
      break;
    case 'f': {
      const bool a_is_body = is_same_vertex(first_successor(*a), v);
      text += "(4";
      append_group(text, a_is_body ? a : b);
      append_group(text, a_is_body ? b : a);
      text += ')';
      break;
    }
    case 'g': {
      Vertex* head = members[0];
      std::string loop = head->label;
      loop += "(5";
      append_group(loop, v);
      append_group(loop, members[2]);
      loop += ')';
      head->label = std::move(loop);
      return;
    }
    default:
      return;
  }
  v->label = std::move(text);
}

}  // namespace

bool lex(const std::shared_ptr<Vertex>& a, const std::shared_ptr<Vertex>& b) {
  return a->label < b->label;
}

std::string DjikstraIsomorphism(Vertex::VertexList& list) {
  for (size_t i = 0; i < topological_sort.size(); ++i) {
    Vertex* v = topological_sort[i].get();
    const PrimeMatch match = whichPrimeSubgraph(v);
    if (match.first == '0') continue;
    write_text(match, v);
    Vertex::VertexList members;
    members.reserve(match.second.size());
    for (Vertex* m : match.second) members.push_back(m->shared_from_this());
    contractGraph(members, match.first);
  }
  return list.front()->label;
}

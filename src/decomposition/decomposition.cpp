#include "decomposition/decomposition.h"

#include <string>

#include "decomposition/contraction.h"
#include "decomposition/prime_classifier.h"
#include "traversal/post_order.h"

namespace {

void prefetch_first_successors(const Vertex& v) {
  const std::span<Vertex* const> successors = v.out_neighbors.entries();
  if (!successors.empty()) __builtin_prefetch(successors[0]);
  if (successors.size() > 1) __builtin_prefetch(successors[1]);
}

bool label_less(const Vertex* a, const Vertex* b) {
  return !a->label.is(b->label) && text_compare(a->label, b->label) < 0;
}

void append_group(TextBuilder& text, const Vertex* v) {
  text += "(";
  text += v->label;
  text += ")";
}

// If-then-else and case: branches in label order, then the join, which every
// branch has as its first successor.
void append_branches(TextBuilder& text, Vertex* v) {
  v->out_neighbors.sort([](const Vertex* a, const Vertex* b) { return label_less(a, b); });
  for (const Vertex* branch : v->out_neighbors) append_group(text, branch);
  append_group(text, first_successor(*v->out_neighbors.front()));
}

// Writes the structure's text into the label it belongs to. The head of a
// post-tested loop receives the loop (test and exit), since it survives the
// contraction and stands for the whole structure afterwards.
void write_text(const PrimeMatch& match, Vertex* v) {
  const auto& [code, members] = match;
  Vertex* a = v->out_degree >= 1 ? v->out_neighbors[0] : nullptr;
  Vertex* b = v->out_degree >= 2 ? v->out_neighbors[1] : nullptr;
  if (code == 'a') {
    TextBuilder wrapped;
    append_group(wrapped, v);
    v->label = wrapped.build();
    return;
  }
  if (code == 'g') {
    Vertex* head = members[0];
    TextBuilder loop(head->label);
    loop += "(5";
    append_group(loop, v);
    append_group(loop, members[2]);
    loop += ")";
    head->label = loop.build();
    return;
  }
  TextBuilder text(v->label);
  switch (code) {
    case 'b':
      text += "(2";
      text += a->label;
      text += ")";
      break;
    case 'c': {
      const bool a_is_body = is_same_vertex(first_successor(*a), b);
      text += "(3";
      append_group(text, a_is_body ? a : b);
      append_group(text, a_is_body ? b : a);
      text += ")";
      break;
    }
    case 'd':
    case 'e':
      text += "(";
      text += std::to_string(uint64_t{v->out_degree} + 4);
      append_branches(text, v);
      text += ")";
      break;
    case 'f': {
      const bool a_is_body = is_same_vertex(first_successor(*a), v);
      text += "(4";
      append_group(text, a_is_body ? a : b);
      append_group(text, a_is_body ? b : a);
      text += ")";
      break;
    }
    default:
      return;
  }
  v->label = text.build();
}

}  // namespace

bool lex(const std::shared_ptr<Vertex>& a, const std::shared_ptr<Vertex>& b) {
  return label_less(a.get(), b.get());
}

Text DjikstraIsomorphism(Vertex::VertexList& list) {
  const size_t count = topological_sort.size();
  for (size_t i = 0; i < count; ++i) {
    // The classifier reads each vertex, its successor list and its first
    // successors, scattered records in a large graph: they are asked for in
    // stages, some visits ahead, each stage reading what the one before
    // brought in.
    if (i + 8 < count) prefetch_vertex(topological_sort[i + 8].get());
    if (i + 4 < count) topological_sort[i + 4]->out_neighbors.prefetch();
    if (i + 2 < count) prefetch_first_successors(*topological_sort[i + 2]);
    Vertex* v = topological_sort[i].get();
    const PrimeMatch match = whichPrimeSubgraph(v);
    if (match.first == '0') continue;
    write_text(match, v);
    const MemberList& members = match.second;
    contractGraph(std::span<Vertex* const>(members.begin(), members.size()), match.first);
  }
  return list.front()->label;
}

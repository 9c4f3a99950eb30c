#include "decomposition/prime_classifier.h"

namespace {

bool leads_first_to(const Vertex* from, const Vertex* to) {
  return is_same_vertex(first_successor(*from), to);
}

PrimeMatch classify_two_way(Vertex* v) {
  Vertex* r = v->out_neighbors[0];
  Vertex* s = v->out_neighbors[1];
  if (r->out_degree == 1 && s->out_degree == 1 &&
      is_same_vertex(first_successor(*r), first_successor(*s))) {
    return {'d', {v, r, s, first_successor(*r)}};
  }
  if ((r->out_degree == 1 && leads_first_to(r, s)) ||
      (s->out_degree == 1 && leads_first_to(s, r))) {
    // Only r's in-degree orders the members: a body entered from v alone comes second.
    if (r->in_degree == 1) return {'c', {v, r, s}};
    return {'c', {v, s, r}};
  }
  if (leads_first_to(r, v) || leads_first_to(s, v)) {
    // A successor finishing after v was entered before v on the traversal path:
    // it is the head of a post-tested loop whose test is v. r is tried first.
    if (r->post_number > v->post_number) return {'g', {r, v, s}};
    if (s->post_number > v->post_number) return {'g', {s, v, r}};
    if (leads_first_to(r, v)) return {'f', {v, r, s}};
    return {'f', {v, s, r}};
  }
  return {'0', {}};
}

PrimeMatch classify_case(Vertex* v) {
  Vertex* join = first_successor(*v->out_neighbors.front());
  PrimeMatch match{'0', {v}};
  for (Vertex* w : v->out_neighbors) {
    if (!leads_first_to(w, join)) return match;
    match.second.push_back(w);
  }
  match.first = 'e';
  match.second.push_back(join);
  return match;
}

}  // namespace

PrimeMatch whichPrimeSubgraph(Vertex* v) {
  if (v->in_degree == 0 && v->out_degree == 0) return {'a', {v}};
  if (v->out_degree == 1) {
    Vertex* w = v->out_neighbors.front();
    if (w->in_degree == 1) return {'b', {v, w}};
    return {'0', {}};
  }
  if (v->out_degree == 2) return classify_two_way(v);
  if (v->out_degree > 2) return classify_case(v);
  return {'0', {}};
}

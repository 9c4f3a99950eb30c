#include "decomposition/prime_classifier.h"

#include "decomposition/member_order.h"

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
    const TwoWayParts parts = if_then_by_in_degree(*v);
    return {'c', {v, parts.inside, parts.outside}};
  }
  if (leads_first_to(r, v) || leads_first_to(s, v)) {
    // A successor finishing after v was entered before v on the traversal path:
    // it is the head of a post-tested loop whose test is v. r is tried first.
    if (r->post_number > v->post_number) return {'g', {r, v, s}};
    if (s->post_number > v->post_number) return {'g', {s, v, r}};
    const TwoWayParts loop = by_first_successor(*v, v);
    return {'f', {v, loop.inside, loop.outside}};
  }
  return {'0', {}};
}

// Every branch must lead first to the join, the first branch's successor.
// The answer '0' needs only one branch that does not, so the pass's form
// resumes where the list's last test stopped: the list's bookmark is on the
// branch that stopped it or, once that branch is gone, on the next one. A
// test reads the branches from the bookmark, round the list, up to the first
// that does not lead to the join, and leaves the bookmark there. The bookmark
// only moves forward round the list, so a branch that passed is read again
// only once the bookmark has gone all the way round; and a test that goes all
// the way round finds a case, whose contraction takes every branch.
PrimeMatch classify_case(Vertex* v, NoMatchMembers no_match) {
  SuccessorList& out = v->out_neighbors;
  Vertex* join = first_successor(*out.front());
  if (no_match == NoMatchMembers::kOmittedResumingScan) {
    if (join == nullptr) return {'0', {}};
    uint32_t start = out.bookmark();
    if (start == out.end_position()) start = out.first_position();
    uint32_t p = start;
    do {
      if (!leads_first_to(out.vertex_at(p), join)) {
        out.set_bookmark(p);
        return {'0', {}};
      }
      p = out.next_position(p);
      if (p == out.end_position()) p = out.first_position();
    } while (p != start);
    // A case: the pass reads the branches from v's successors, and the
    // contraction needs only the first and the last member.
    return {'e', {v, join}};
  }
  PrimeMatch match{'0', {v}};
  match.second.reserve(out.size() + 2);
  for (auto it = out.begin(); it != out.end(); ++it) {
    if (!leads_first_to(*it, join)) {
      out.set_bookmark(it.position());
      return match;
    }
    match.second.push_back(*it);
  }
  match.first = 'e';
  match.second.push_back(join);
  return match;
}

}  // namespace

PrimeMatch whichPrimeSubgraph(Vertex* v, NoMatchMembers no_match) {
  if (v->in_degree == 0 && v->out_degree == 0) return {'a', {v}};
  if (v->out_degree == 1) {
    Vertex* w = v->out_neighbors.front();
    if (w->in_degree == 1) return {'b', {v, w}};
    return {'0', {}};
  }
  if (v->out_degree == 2) return classify_two_way(v);
  if (v->out_degree > 2) return classify_case(v, no_match);
  return {'0', {}};
}

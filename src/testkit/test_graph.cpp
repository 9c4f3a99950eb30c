/*
 * Builds graphs from arc lists and turns their state into plain ints and strings that a test can
 * compare directly. The member, successor and predecessor lists all funnel into one loop over raw
 * vertex pointers. Labels live in the current text store and numbering fills the shared
 * topological_sort, so both outlast a call until the fixture resets them.
 */
#include "testkit/test_graph.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "graph/listing.h"
#include "graph/store_invariants.h"
#include "traversal/post_order.h"
#include "traversal/stack.h"

Vertex::VertexList make_graph(uint32_t n, const EdgeList& arcs) {
  Vertex::VertexList list = create_vertex_list(n);
  for (const auto& [u, v] : arcs) add_edge(list, u, v);
  return list;
}

std::vector<int> ids(const Vertex::VertexList& vertices) {
  std::vector<int> out;
  for (const auto& v : vertices) out.push_back(v->id);
  return out;
}

std::vector<int> ids(const MemberList& vertices) {
  return ids(std::vector<Vertex*>(vertices.begin(), vertices.end()));
}

std::vector<int> ids(const SuccessorList& vertices) {
  return ids(std::vector<Vertex*>(vertices.begin(), vertices.end()));
}

std::vector<int> ids(const PredecessorList& vertices) {
  return ids(std::vector<Vertex*>(vertices.begin(), vertices.end()));
}

std::vector<int> sorted_ids(const PredecessorList& vertices) {
  std::vector<int> sorted = ids(vertices);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

std::vector<int> ids(const std::vector<Vertex*>& vertices) {
  std::vector<int> out;
  // A null entry becomes 0, which no vertex has, since ids start at 1.
  for (const Vertex* v : vertices) out.push_back(v ? v->id : 0);
  return out;
}

std::string invariant_violations(const Vertex::VertexList& list, bool exact) {
  return store_invariant_violations(list, exact);
}

std::string label_text(const Vertex& v) { return to_string(v.label); }

// The label is a handle into the current text store, so set it after any reset_text_store.
void set_label(Vertex& v, std::string_view text) { v.label = Text(text); }

Vertex& vertex_at(const Vertex::VertexList& list, int id) {
  // Id 1 is index 0; id 0 wraps to the largest size_t, so at() throws.
  return *list.at(static_cast<size_t>(id - 1));
}

std::vector<int> post_numbers(const Vertex::VertexList& list) {
  std::vector<int> out;
  for (const auto& v : list) out.push_back(v->post_number);
  return out;
}

std::string adjacency_listing(const Vertex::VertexList& list) {
  std::ostringstream out;
  print_adjacency_list(list, out);
  return out.str();
}

void number(Vertex::VertexList& list) {
  topological_sort.clear();
  topological_sort.reserve(list.size());
  Stack stack(static_cast<uint32_t>(list.size()));
  post_order_from_roots(list, stack);
}

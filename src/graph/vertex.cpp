#include "graph/vertex.h"

#include <algorithm>
#include <cassert>

namespace {

// Erases the first entry of `neighbors` that is `w` itself; reports whether one was found.
bool erase_first(Vertex::VertexList& neighbors, const Vertex* w) {
  auto it = std::find_if(neighbors.begin(), neighbors.end(),
                         [w](const std::shared_ptr<Vertex>& entry) { return entry.get() == w; });
  if (it == neighbors.end()) return false;
  neighbors.erase(it);
  return true;
}

}  // namespace

void Vertex::remove_out_neighbor(const std::shared_ptr<Vertex>& w) {
  if (erase_first(out_neighbors, w.get())) --out_degree;
}

void Vertex::remove_in_neighbor(const std::shared_ptr<Vertex>& w) {
  if (erase_first(in_neighbors, w.get())) --in_degree;
}

Vertex::VertexList create_vertex_list(uint32_t n) {
  Vertex::VertexList list(n);
  for (uint32_t i = 0; i < n; ++i) {
    list[i] = std::make_shared<Vertex>();
    list[i]->id = static_cast<uint16_t>(i + 1);
    list[i]->label.assign(1, '1');
    list[i]->contract_mark = 0;
  }
  return list;
}

void add_edge(Vertex::VertexList& list, uint32_t u, uint32_t v) {
  assert(u >= 1 && u <= list.size() && v >= 1 && v <= list.size() && "arc endpoint out of range");
  const std::shared_ptr<Vertex>& a = list[u - 1];
  const std::shared_ptr<Vertex>& b = list[v - 1];
  a->out_neighbors.push_back(b);
  ++a->out_degree;
  b->in_neighbors.push_back(a);
  ++b->in_degree;
}

void delete_vertex(Vertex::VertexList& /*list*/, std::shared_ptr<Vertex> v) {
  // Each pass takes the last entry and removes one occurrence on both ends, so
  // parallel arcs go one at a time and every pass shortens v's list by one.
  while (!v->out_neighbors.empty()) {
    std::shared_ptr<Vertex> w = v->out_neighbors.back();
    w->remove_in_neighbor(v);
    v->remove_out_neighbor(w);
  }
  while (!v->in_neighbors.empty()) {
    std::shared_ptr<Vertex> w = v->in_neighbors.back();
    w->remove_out_neighbor(v);
    v->remove_in_neighbor(w);
    w->out_neighbors.shrink_to_fit();
  }
}

void free_vertex_list(Vertex::VertexList& list) {
  for (const std::shared_ptr<Vertex>& v : list) {
    v->in_neighbors.clear();
    v->out_neighbors.clear();
  }
  list.clear();
}

Vertex* first_successor(const Vertex& v) {
  return v.out_neighbors.empty() ? nullptr : v.out_neighbors.front().get();
}

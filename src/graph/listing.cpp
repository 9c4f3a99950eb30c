#include "graph/listing.h"

#include "traversal/post_order.h"

namespace {

template <typename Vertices>
void print_ids(const Vertices& vertices, std::ostream& out) {
  for (const auto& w : vertices) out << w->id << ' ';
}

}  // namespace

void print_adjacency_list(const Vertex::VertexList& list, std::ostream& out) {
  for (const std::shared_ptr<Vertex>& v : list) {
    out << "Vértice " << v->id << ":\n";
    out << "Arcos de saída: ";
    print_ids(v->out_neighbors, out);
    out << "\nArcos de entrada: ";
    print_ids(v->in_neighbors, out);
    out << "\n";
  }
}

void print_topological_order(std::ostream& out) {
  out << "Ordem topológica: ";
  print_ids(topological_sort, out);
  out << "\n";
}

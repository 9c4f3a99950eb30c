/*
 * Writes each vertex as a heading and two labelled lines; an empty list still prints its label.
 */
#include "graph/listing.h"

void print_adjacency_list(const Vertex::VertexList& list, std::ostream& out) {
  for (const std::shared_ptr<Vertex>& v : list) {
    out << "Vértice " << v->id << ":\n";
    out << "Arcos de saída: ";
    print_vertex_ids(v->out_neighbors, out);
    out << "\nArcos de entrada: ";
    print_vertex_ids(v->in_neighbors, out);
    out << "\n";
  }
}

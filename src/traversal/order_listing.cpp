/*
 * Prints the ids in topological_sort, first finished first, between a fixed label and a newline.
 */
#include "traversal/order_listing.h"

#include "graph/listing.h"
#include "traversal/post_order.h"

void print_topological_order(std::ostream& out) {
  out << "Ordem topológica: ";
  print_vertex_ids(topological_sort, out);
  out << "\n";
}

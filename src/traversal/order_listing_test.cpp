// Unit tests of the finishing-order listing, compared byte for byte.
#include "traversal/order_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testkit/test_graph.h"

namespace {

using Listing = GraphFixture<>;

// The listing is the finishing order as it stands, not reversed; with
// nothing numbered (no traversal yet, or no root) it is the literal alone.
TEST_F(Listing, TopologicalOrderIsTheFinishingOrderAsItStands) {
  struct Case {
    const char* name;
    uint32_t n;
    EdgeList arcs;
    bool numbered;
    const char* listing;
  };
  const Case cases[] = {
      {"finishing order", 3, {{1, 2}, {1, 3}, {2, 3}}, true, "Ordem topol\xC3\xB3gica: 3 2 1 \n"},
      {"before any traversal", 3, {{1, 2}}, false, "Ordem topol\xC3\xB3gica: \n"},
      {"without roots", 2, {{1, 2}, {2, 1}}, true, "Ordem topol\xC3\xB3gica: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    topological_sort.clear();
    free_vertex_list(graph);
    graph = make_graph(c.n, c.arcs);
    if (c.numbered) number(graph);
    std::ostringstream out;
    print_topological_order(out);
    EXPECT_EQ(out.str(), c.listing);
  }
}

}  // namespace

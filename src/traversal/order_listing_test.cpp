// Unit tests of the finishing-order listing, compared byte for byte.
#include "traversal/order_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testkit/test_graph.h"

namespace {

using Listing = GraphFixture<>;

std::string topological_text() {
  std::ostringstream out;
  print_topological_order(out);
  return out.str();
}

TEST_F(Listing, TopologicalOrderIsTheFinishingOrderNotReversed) {
  graph = make_graph(3, {{1, 2}, {1, 3}, {2, 3}});
  number(graph);
  EXPECT_EQ(topological_text(), "Ordem topológica: 3 2 1 \n");
  EXPECT_EQ(invariant_violations(graph), "");
}

TEST_F(Listing, TopologicalOrderBeforeAnyTraversalIsTheLiteralAlone) {
  EXPECT_EQ(topological_text(), "Ordem topol\xC3\xB3gica: \n");
}

TEST_F(Listing, TopologicalOrderWithoutRootsIsTheLiteralAlone) {
  graph = make_graph(2, {{1, 2}, {2, 1}});
  number(graph);
  EXPECT_EQ(topological_text(), "Ordem topológica: \n");
}

}  // namespace

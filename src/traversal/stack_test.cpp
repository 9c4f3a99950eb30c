// Unit tests of the fixed-capacity vertex stack.
#include "traversal/stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/vertex.h"
#include "testkit/test_graph.h"

namespace {

using StackTest = GraphFixture<>;

// Pushes beyond the capacity are dropped without report, and what was kept
// comes back last in, first out, whether the stack is built directly or by
// create_stack.
TEST_F(StackTest, KeepsAtMostItsCapacityAndPopsLastInFirstOut) {
  graph = create_vertex_list(4);
  struct Case {
    uint32_t capacity;
    std::vector<int> popped;  // after pushing vertices 1 to 4 in order
  };
  const Case cases[] = {{0, {}}, {1, {1}}, {2, {2, 1}}, {4, {4, 3, 2, 1}}, {6, {4, 3, 2, 1}}};
  for (const Case& c : cases) {
    for (const bool created : {false, true}) {
      SCOPED_TRACE(std::to_string(c.capacity) + (created ? " by create_stack" : ""));
      std::unique_ptr<Stack> stack =
          created ? create_stack(c.capacity) : std::make_unique<Stack>(c.capacity);
      EXPECT_EQ(stack->items.size(), c.capacity);
      for (const auto& v : graph) stack->push(v);
      EXPECT_EQ(stack->top, c.popped.size());
      std::vector<int> popped;
      while (stack->top > 0) popped.push_back(stack->pop()->id);
      EXPECT_EQ(popped, c.popped);
    }
  }
}

#ifndef NDEBUG
TEST(StackDeathTest, PopFromEmptyStackIsAUsageError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Stack stack(2);
  EXPECT_DEATH(stack.pop(), "");
}
#endif

}  // namespace

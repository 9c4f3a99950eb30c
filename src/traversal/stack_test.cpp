// Unit tests of the fixed-capacity vertex stack and the references it holds.
#include "traversal/stack.h"

#include <gtest/gtest.h>

#include <memory>

#include "graph/vertex.h"

namespace {

// A vertex that nothing but the returned reference holds.
std::shared_ptr<Vertex> lone_vertex(uint32_t id) {
  std::shared_ptr<Vertex> v = create_vertex_list(1).front();
  v->id = static_cast<uint16_t>(id);
  return v;
}

TEST(Stack, PushBeyondCapacityIsIgnored) {
  const auto a = lone_vertex(1), b = lone_vertex(2), c = lone_vertex(3);
  Stack stack(2);
  stack.push(a);
  stack.push(b);
  stack.push(c);
  EXPECT_EQ(stack.top, 2u);
  EXPECT_EQ(c.use_count(), 1);  // the ignored push kept no copy
  EXPECT_EQ(stack.pop(), b);
  EXPECT_EQ(stack.pop(), a);
  EXPECT_EQ(stack.top, 0u);
}

TEST(Stack, CapacityZeroIgnoresEveryPush) {
  const auto a = lone_vertex(1);
  Stack stack(0);
  stack.push(a);
  stack.push(a);
  EXPECT_EQ(stack.top, 0u);
  EXPECT_EQ(a.use_count(), 1);
}

TEST(Stack, PushKeepsItsOwnReference) {
  std::weak_ptr<Vertex> watched;
  Stack stack(1);
  {
    const auto a = lone_vertex(1);
    watched = a;
    stack.push(a);
  }
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(stack.pop()->id, 1);
}

TEST(Stack, PoppedSlotHoldsItsVertexUntilOverwritten) {
  std::weak_ptr<Vertex> watched;
  Stack stack(1);
  {
    const auto a = lone_vertex(1);
    watched = a;
    stack.push(a);
    EXPECT_EQ(stack.pop(), a);
  }
  EXPECT_EQ(stack.top, 0u);
  EXPECT_FALSE(watched.expired());  // slot 0 still refers to a

  const auto b = lone_vertex(2);
  stack.push(b);
  EXPECT_EQ(stack.items[0], b);
  EXPECT_TRUE(watched.expired());  // the stack no longer holds a
}

TEST(Stack, PoppedVertexOutlivesTheStack) {
  std::shared_ptr<Vertex> popped;
  {
    std::unique_ptr<Stack> stack = create_stack(1);
    stack->push(lone_vertex(5));
    popped = stack->pop();
  }
  ASSERT_NE(popped, nullptr);
  EXPECT_EQ(popped.use_count(), 1);
  EXPECT_EQ(popped->id, 5);
}

TEST(Stack, CreateStackHasTheCapacityAndStartsEmpty) {
  std::unique_ptr<Stack> stack = create_stack(3);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->top, 0u);
  EXPECT_EQ(stack->items.size(), 3u);
  const auto a = lone_vertex(1);
  for (int i = 0; i < 4; ++i) stack->push(a);
  EXPECT_EQ(stack->top, 3u);
}

TEST(Stack, DestroyingTheStackReleasesItsSlots) {
  std::weak_ptr<Vertex> watched;
  {
    Stack stack(2);
    const auto a = lone_vertex(1);
    watched = a;
    stack.push(a);
  }
  EXPECT_TRUE(watched.expired());
}

#ifndef NDEBUG
TEST(StackDeathTest, PopFromEmptyStackIsAUsageError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Stack stack(2);
  EXPECT_DEATH(stack.pop(), "");
}
#endif

}  // namespace

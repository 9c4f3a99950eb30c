// Fixed-capacity stack of vertices for the finishing-order traversal.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graph/vertex.h"

/// All slots are allocated at construction; push and pop never allocate.
/// A popped slot keeps its reference until a later push overwrites it.
class Stack {
 public:
  explicit Stack(uint32_t capacity) : items(capacity) {}

  /// Stores v on top; ignored without report when the stack is full.
  void push(std::shared_ptr<Vertex> v) {
    if (top >= items.size()) return;
    items[top] = std::move(v);
    ++top;
  }
  /// Returns the top vertex. Precondition: the stack is not empty (asserted;
  /// a release build returns nullptr rather than read outside the slots).
  std::shared_ptr<Vertex> pop() {
    assert(top > 0 && "pop from an empty Stack");
    if (top == 0) return nullptr;
    --top;
    return items[top];
  }

  std::vector<std::shared_ptr<Vertex>> items;  ///< one slot per unit of capacity
  uint32_t top = 0;                            ///< next free slot = number of vertices held
};

/// A new stack of capacity n, owned by the caller.
std::unique_ptr<Stack> create_stack(uint32_t n);

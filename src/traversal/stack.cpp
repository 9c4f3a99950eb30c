#include "traversal/stack.h"

#include <cassert>
#include <utility>

void Stack::push(std::shared_ptr<Vertex> v) {
  if (top >= items.size()) return;
  items[top] = std::move(v);
  ++top;
}

std::shared_ptr<Vertex> Stack::pop() {
  assert(top > 0 && "pop from an empty Stack");
  if (top == 0) return nullptr;
  --top;
  return items[top];
}

std::unique_ptr<Stack> create_stack(uint32_t n) { return std::make_unique<Stack>(n); }

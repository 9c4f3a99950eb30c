/*
 * Heap-allocates a Stack with all n slots present but null.
 */
#include "traversal/stack.h"

std::unique_ptr<Stack> create_stack(uint32_t n) { return std::make_unique<Stack>(n); }

// The strongly connected components of a graph given by its arc lists.
#pragma once

#include <cstdint>
#include <vector>

#include "primes/arc_lists.h"
#include "primes/prime_work.h"

/// Each vertex's component and the number of components. Tarjan's algorithm
/// (1972) numbers a component when it is complete, so an arc between two
/// components always leads to a lower number: component 0 is left by no arc.
struct StrongComponents {
  std::vector<uint32_t> component;
  uint32_t count = 0;
};

/// O(n + m), with an explicit stack: a path of 65535 vertices is as safe as
/// three.
StrongComponents strong_components(const ArcLists& successors, PrimeWork& work);

// Naming a minimal region: a sequence of two arcs, a named prime, or a prime
// of k nodes and a arcs.
#pragma once

#include <cstdint>
#include <span>

#include "primes/prime_tree.h"

/// The named primes, s the entry and t the exit, with their slots (the
/// procedure nodes) in notation order:
///
///   D0 if-then      D1 if-then-else   D2 while        D3 repeat-until
///       s                s               s <--+          s <--+
///      / \              / \             / \   |          |    |
///     b   |            b   c           t   b -+          b ---+
///      \  |             \ /                              |
///       t                t                               t
///   slot b          slots b, c        slot b          slot s
///
///   D4 exit in the middle          Cn case, n >= 3
///       s <--+                          s
///       |    |                       /  |  \     and perhaps s -> t,
///       b -> c                     b1  ...  bn   one branch empty
///       |                            \  |  /
///       t                               t
///   slots s, c                     slots b1 .. bn
///
///   L2 two exits: the cycle s -> c -> b -> s, left by s -> t and by
///   c -> t (a compiled `while (c1 && c2) body`); slot b.
///
/// Of the three 4-node primes made of a cycle of two exit tests and a
/// statement, L2 is the one entered at the test followed at once by the
/// other; the others are unnamed. A case whose entry also leads straight to
/// the exit (a switch without a default that does anything) is a case of
/// its branches and the empty one, as D0 is an if-then without an else.
struct RegionShape {
  bool sequence = false;  ///< s -> b -> t: two arcs in a row, no prime
  PrimeName name = PrimeName::kUnnamed;
  uint32_t branches = 0;  ///< for kCase
};

/// The shape of a minimal region of k >= 3 blocks, numbered 0 (the entry)
/// to k - 1 (the exit), given each block's successors within the region as
/// a k-entry offset list over `heads` (the exit has none). O(k + arcs).
RegionShape classify_region(uint32_t k, std::span<const uint32_t> first,
                            std::span<const uint32_t> heads);

// The nodes of the prime decomposition tree: one arc, a sequence, or a prime.
#pragma once

#include <cstdint>
#include <string>

enum class PrimeNodeKind : uint8_t {
  kP1,        ///< one arc, entry -> exit
  kSequence,  ///< two parts or more, each part's exit the next one's entry
  kPrime,     ///< a prime flowgraph with a subtree nested on each procedure node
};

/// The named primes, drawn where the classifier is declared
/// (primes/prime_shapes.h). Any other prime is unnamed: "a prime of k nodes,
/// a arcs", written Prime[k,a].
enum class PrimeName : uint8_t { kD0, kD1, kD2, kD3, kD4, kL2, kCase, kUnnamed };

/// An arc of a prime, between two of its blocks (analysed vertices).
struct PrimeArc {
  uint32_t from = 0;
  uint32_t to = 0;
  bool operator==(const PrimeArc&) const = default;
};

/// A procedure node of a prime (a block with one arc in it) and the node of
/// the subtree nested there, entered at the block and left where its arc led.
struct PrimeSlot {
  uint32_t block = 0;
  uint32_t node = 0;
  bool operator==(const PrimeSlot&) const = default;
};

/// A node of the tree. Ranges name the decomposition's shared lists
/// (PrimeDecomposition::parts, blocks, arcs, slots, printed), which its
/// accessors return as spans.
struct PrimeNode {
  PrimeNodeKind kind = PrimeNodeKind::kP1;
  PrimeName name = PrimeName::kUnnamed;  ///< primes only
  /// P1; D0, D1, D2, D3 or Cn with every child reduced; a sequence of
  /// reduced parts. What McCabe's reduction turns into a single node.
  bool reduced = true;
  uint32_t entry = 0;  ///< analysed vertex where the node's flowgraph starts
  uint32_t exit = 0;   ///< analysed vertex where it stops
  /// Primes: k, the blocks with entry and exit; a, the arcs; the branches
  /// of a case (its slots, plus one when the entry also leads to the exit).
  uint32_t nodes = 0, arcs = 0, branches = 0;
  /// Sequences: the parts, in order, none of them a sequence.
  uint32_t first_part = 0, part_count = 0;
  /// Primes: `nodes` blocks (entry first, exit last, the rest in block
  /// order), `arcs` arcs (by tail in block order, each tail's in arc
  /// order), the slots (one per procedure node, in block order, so D4's
  /// start slot first).
  uint32_t first_block = 0, first_arc = 0, first_slot = 0, slot_count = 0;
  /// Primes: the children the line writes, in its order: D0, D2, D3, L2
  /// their child unless it is P1; D4 both when either is not P1; D1, Cn and
  /// unnamed primes those that are not P1, by the byte order of their text,
  /// equal texts in block order of their entries.
  uint32_t first_printed = 0, printed_count = 0;

  /// v = a - k + 2 for a prime, McCabe's cyclomatic number of its flowgraph.
  int64_t cyclomatic() const {
    return static_cast<int64_t>(arcs) - static_cast<int64_t>(nodes) + 2;
  }
};

/// "D0" ... "L2", "C5", "Prime[5,6]"; "P1" for an arc. Not for sequences.
std::string prime_head(const PrimeNode& node);

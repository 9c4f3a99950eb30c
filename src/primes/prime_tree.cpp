/*
 * Builds the head text of a single node, without its children or any anchor.
 */
#include "primes/prime_tree.h"

#include <cassert>

std::string prime_head(const PrimeNode& node) {
  // Tested before the name, which a P1 leaves at its default, kUnnamed.
  if (node.kind == PrimeNodeKind::kP1) return "P1";
  assert(node.kind == PrimeNodeKind::kPrime && "a sequence has no head");
  switch (node.name) {
    case PrimeName::kD0:
      return "D0";
    case PrimeName::kD1:
      return "D1";
    case PrimeName::kD2:
      return "D2";
    case PrimeName::kD3:
      return "D3";
    case PrimeName::kD4:
      return "D4";
    case PrimeName::kL2:
      return "L2";
    case PrimeName::kCase: {
      std::string head = "C";
      head += std::to_string(node.branches);
      return head;
    }
    // Leaves the switch for the text below: 7 nodes and 9 arcs give "Prime[7,9]".
    case PrimeName::kUnnamed:
      break;
  }
  std::string head = "Prime[";
  head += std::to_string(node.nodes);
  head += ',';
  head += std::to_string(node.arcs);
  head += ']';
  return head;
}

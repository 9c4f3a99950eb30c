// Writing the prime decomposition tree as one line, plain or anchored at
// the blocks where each part starts.
#pragma once

#include <span>
#include <string_view>

#include "io/byte_stream.h"
#include "primes/prime_decomposition.h"

/// The tree as one line, "P2; D2(D1(D3)); D0": the parts of a sequence
/// joined by "; ", a run of P1s written Pn, a prime by its head alone when
/// its children are all P1, else with the children it lists (prime_tree.h)
/// in parentheses, joined by ", ". No line break. O(size of the tree).
void write_prime_line(const PrimeDecomposition& d, BufferedWriter& out);

/// The same line with the block where each head and each Pn starts:
/// "P2@1; D2@3(D1@4(D3@6)); D0@8". Block v is named block_names[v - 1], or
/// by its number when block_names is empty; a name outside
/// [A-Za-z0-9_.%$-]+ is written as a JSON string (D2@"bb 3"). Both halves
/// of a split block carry the block's name, a folded condition its first
/// block's.
void write_anchored_prime_line(const PrimeDecomposition& d,
                               std::span<const std::string_view> block_names, BufferedWriter& out);

// The order in which the line lists a prime's children: by the byte order of
// their texts, in linear time.
#pragma once

#include "primes/prime_decomposition.h"
#include "primes/prime_work.h"

/// Fills every prime's printed children (prime_tree.h says which) and
/// d.printed_list. D1, Cn and unnamed primes list theirs by the byte order
/// of their texts, a proper prefix first, equal texts in block order of
/// their entries.
///
/// Comparing texts directly would cost their common prefixes, which can sum
/// to n log n and more. Instead every text gets a rank, bottom-up. Write the
/// line as a tree of texts: an item (the root, or a child a prime lists) is
/// its parts joined by "; ", a run of P1s one part; a part is a head
/// followed, when it lists children, by "(", their items joined by ", ",
/// and ")". Siblings lie at one depth of that tree, so their comparison
/// only ever compares texts of one depth. Each text is ranked followed by
/// each character that can follow it (the end, ')', ',' or ';'): with that
/// character it is never a proper prefix of another such text, so the byte
/// order of whole texts is the lexicographic order of the rank strings of
/// their pieces. A head is one symbol with the character after it, which
/// keeps "P1;" after "P10". Each depth is then one lexicographic sort of
/// small integers (lexicographic_ranks.h), from the deepest up: O(n) in all,
/// plus sorting the distinct heads, of which there are few (a prime naming
/// k blocks and a arcs absorbs k - 2 vertices, so at most O(n^(3/4)) heads
/// differ).
void order_printed_children(PrimeDecomposition& d, PrimeWork& work);

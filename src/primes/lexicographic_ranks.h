// Ranking strings of small integers in lexicographic order in linear time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "primes/prime_work.h"

/// Strings of symbols, each the range symbols[first[i] .. first[i + 1]).
struct SymbolStrings {
  std::vector<uint32_t> first{0};
  std::vector<uint32_t> symbols;

  uint32_t count() const { return static_cast<uint32_t>(first.size() - 1); }
  void clear() {
    first.assign(1, 0);
    symbols.clear();
  }
  void add(std::span<const uint32_t> string) {
    symbols.insert(symbols.end(), string.begin(), string.end());
    first.push_back(static_cast<uint32_t>(symbols.size()));
  }
};

/// Reusable room for lexicographic_ranks, so that ranking many small sets
/// allocates once.
struct RankingScratch {
  std::vector<uint32_t> order, queue, pairs, sorted_pairs, positions, at, length_start, by_length;
  std::vector<uint32_t> bucket_first, bucket_last, link, distinct_first, distinct;
};

/// Gives every string its rank in lexicographic order (a proper prefix
/// first): equal strings equal ranks, 0 .. the number of distinct strings
/// - 1, which is returned. Symbols must be below `alphabet`, strings
/// non-empty. Aho, Hopcroft & Ullman's sort of strings of varying length
/// (The Design and Analysis of Computer Algorithms, 1974, Algorithm 3.2):
/// one bucket pass per position from the last, each visiting only the
/// strings that long and the symbols that occur there, so O(total length +
/// alphabet) in all. A handful of strings is sorted by comparing them,
/// which costs less than setting up the buckets and is as linear.
uint32_t lexicographic_ranks(const SymbolStrings& strings, uint32_t alphabet,
                             std::vector<uint32_t>& rank, RankingScratch& scratch, PrimeWork& work);

#include "primes/lexicographic_ranks.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// Up to this many strings are sorted by comparing them: no pair is compared
// twice, and a comparison costs at most the shorter string, so the
// comparisons cost at most (kFewStrings - 1) / 2 times the total length.
constexpr uint32_t kFewStrings = 16;

std::span<const uint32_t> string_of(const SymbolStrings& strings, uint32_t i) {
  return std::span(strings.symbols)
      .subspan(strings.first[i], strings.first[i + 1] - strings.first[i]);
}

// A counting sort of `items` by key(item) < keys, stable, into `out`.
template <typename Key>
void counting_sort(std::span<const uint32_t> items, uint32_t keys, Key key,
                   std::vector<uint32_t>& at, std::vector<uint32_t>& out) {
  at.assign(size_t{keys} + 1, 0);
  for (const uint32_t i : items) ++at[key(i) + 1];
  for (uint32_t k = 0; k < keys; ++k) at[k + 1] += at[k];
  out.resize(items.size());
  for (const uint32_t i : items) out[at[key(i)]++] = i;
}

// Insertion sort into s.queue.
void sort_by_comparing(const SymbolStrings& strings, RankingScratch& s, PrimeWork& work) {
  const uint32_t count = strings.count();
  s.queue.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const auto moving = string_of(strings, i);
    uint32_t j = i;
    for (; j > 0; --j) {
      const auto other = string_of(strings, s.queue[j - 1]);
      work.add(std::min(moving.size(), other.size()) + 1);
      if (!std::lexicographical_compare(moving.begin(), moving.end(), other.begin(), other.end())) {
        break;
      }
      s.queue[j] = s.queue[j - 1];
    }
    s.queue[j] = i;
  }
}

// Aho, Hopcroft and Ullman's bucket passes, into s.queue.
void sort_by_buckets(const SymbolStrings& strings, uint32_t alphabet, uint32_t longest,
                     RankingScratch& s, PrimeWork& work) {
  const uint32_t count = strings.count();
  const uint32_t total = static_cast<uint32_t>(strings.symbols.size());
  // Which symbols occur at each position, in order: every (position,
  // symbol) pair sorted by symbol, then stably by position.
  std::vector<uint32_t>& position = s.positions;  // of each symbol occurrence
  position.resize(total);
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t p = strings.first[i]; p < strings.first[i + 1]; ++p) {
      position[p] = p - strings.first[i];
    }
  }
  s.pairs.resize(total);
  for (uint32_t p = 0; p < total; ++p) s.pairs[p] = p;
  counting_sort(
      s.pairs, alphabet, [&](uint32_t p) { return strings.symbols[p]; }, s.at, s.sorted_pairs);
  counting_sort(
      s.sorted_pairs, longest, [&](uint32_t p) { return position[p]; }, s.at, s.pairs);
  // distinct[distinct_first[j] ..] are the symbols at position j, ascending.
  s.distinct_first.assign(size_t{longest} + 1, 0);
  s.distinct.clear();
  for (uint32_t i = 0; i < total; ++i) {
    const uint32_t p = s.pairs[i];
    const bool repeat = i > 0 && position[s.pairs[i - 1]] == position[p] &&
                        strings.symbols[s.pairs[i - 1]] == strings.symbols[p];
    if (!repeat) {
      s.distinct.push_back(strings.symbols[p]);
      ++s.distinct_first[position[p] + 1];
    }
  }
  for (uint32_t j = 0; j < longest; ++j) s.distinct_first[j + 1] += s.distinct_first[j];

  // Strings by length, then one pass per position from the last: the
  // strings that long join the front of the queue, and the queue is
  // distributed by its symbol there, stably.
  s.order.resize(count);
  for (uint32_t i = 0; i < count; ++i) s.order[i] = i;
  counting_sort(
      s.order, longest + 1, [&](uint32_t i) { return strings.first[i + 1] - strings.first[i]; },
      s.length_start, s.by_length);
  // length_start[l] .. length_start[l + 1]: the strings of length l.
  for (uint32_t l = longest + 1; l-- > 0;) s.length_start[l + 1] = s.length_start[l];
  s.length_start[0] = 0;
  s.bucket_first.assign(alphabet, kNone);
  s.bucket_last.assign(alphabet, kNone);
  s.link.assign(count, kNone);
  s.queue.clear();
  for (uint32_t j = longest; j-- > 0;) {
    // The strings of length j + 1 first: shorter strings precede longer
    // ones that they are a prefix of.
    s.order.assign(s.by_length.begin() + s.length_start[j + 1],
                   s.by_length.begin() + s.length_start[j + 2]);
    s.order.insert(s.order.end(), s.queue.begin(), s.queue.end());
    for (const uint32_t i : s.order) {
      const uint32_t a = strings.symbols[strings.first[i] + j];
      s.link[i] = kNone;
      if (s.bucket_first[a] == kNone) {
        s.bucket_first[a] = i;
      } else {
        s.link[s.bucket_last[a]] = i;
      }
      s.bucket_last[a] = i;
    }
    s.queue.clear();
    for (uint32_t d = s.distinct_first[j]; d < s.distinct_first[j + 1]; ++d) {
      const uint32_t a = s.distinct[d];
      for (uint32_t i = s.bucket_first[a]; i != kNone; i = s.link[i]) s.queue.push_back(i);
      s.bucket_first[a] = kNone;
    }
    work.add(s.order.size() + s.distinct_first[j + 1] - s.distinct_first[j]);
  }
  work.add(3 * size_t{total} + 2 * size_t{alphabet} + longest + count);
}

}  // namespace

uint32_t lexicographic_ranks(const SymbolStrings& strings, uint32_t alphabet,
                             std::vector<uint32_t>& rank, RankingScratch& s, PrimeWork& work) {
  const uint32_t count = strings.count();
  rank.assign(count, 0);
  if (count == 0) return 0;
  uint32_t longest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    assert(strings.first[i + 1] > strings.first[i] && "strings are not empty");
    longest = std::max(longest, strings.first[i + 1] - strings.first[i]);
  }
  if (count <= kFewStrings) {
    sort_by_comparing(strings, s, work);
  } else {
    sort_by_buckets(strings, alphabet, longest, s, work);
  }
  // Ranks: equal neighbours in the sorted order share one.
  uint32_t distinct = 0;
  for (uint32_t q = 0; q < count; ++q) {
    const uint32_t i = s.queue[q];
    if (q > 0) {
      const auto a = string_of(strings, i), b = string_of(strings, s.queue[q - 1]);
      if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) ++distinct;
      work.add(std::min(a.size(), b.size()) + 1);
    }
    rank[i] = distinct;
  }
  return distinct + 1;
}

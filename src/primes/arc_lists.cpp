#include "primes/arc_lists.h"

ArcLists reversed(const ArcLists& lists, std::vector<uint32_t>* arc_of) {
  const uint32_t n = lists.vertex_count();
  ArcLists back;
  back.first.assign(size_t{n} + 1, 0);
  for (const uint32_t head : lists.heads) ++back.first[head + 1];
  for (uint32_t v = 0; v < n; ++v) back.first[v + 1] += back.first[v];
  back.heads.resize(lists.heads.size());
  if (arc_of != nullptr) arc_of->resize(lists.heads.size());
  // Each vertex's next free place; tails are visited in order, so every list
  // of the result keeps the order of the arcs.
  std::vector<uint32_t> next(back.first.begin(), back.first.end() - 1);
  for (uint32_t tail = 0; tail < n; ++tail) {
    for (uint32_t a = lists.first[tail]; a < lists.first[tail + 1]; ++a) {
      const uint32_t place = next[lists.heads[a]]++;
      back.heads[place] = tail;
      if (arc_of != nullptr) (*arc_of)[place] = a;
    }
  }
  return back;
}

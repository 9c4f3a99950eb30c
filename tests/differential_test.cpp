// The tool against a plain model of the same rules, on many generated graphs:
// shared text pieces, batched detaching and queued removals must not change a
// single byte of any line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_stream.h"
#include "plain/run.h"
#include "testkit/graph_input.h"
#include "testkit/reference_model.h"

namespace {

using Arcs = EdgeList;

std::string line_of(uint32_t n, const Arcs& arcs) {
  const std::string input = graph_input(n, arcs);
  MemorySource source(input);
  StringSink sink;
  run(source, sink);
  return sink.text();
}

// Arcs drawn at random among few vertices: cycles, self-arcs and parallel
// arcs are common, so every structure code and every odd corner of the
// contraction turns up. Vertex 1 gets no predecessors, so the pass has work.
Arcs random_arcs(std::mt19937& random, uint32_t n, size_t m) {
  std::uniform_int_distribution<uint32_t> any(1, n), not_first(n > 1 ? 2 : 1, n);
  Arcs arcs;
  for (size_t i = 0; i < m; ++i) arcs.emplace_back(any(random), not_first(random));
  return arcs;
}

// A path with some arcs doubled and some short jumps forward and back: shapes
// close to real programs, where sequences, joins and loops meet.
Arcs near_structured(std::mt19937& random, uint32_t n) {
  Arcs arcs;
  std::uniform_int_distribution<int> pick(0, 9);
  for (uint32_t v = 1; v < n; ++v) {
    arcs.emplace_back(v, v + 1);
    const int choice = pick(random);
    if (choice == 0) arcs.emplace_back(v, v + 1);
    if (choice == 1 && v + 2 <= n) arcs.emplace_back(v, v + 2);
    if (choice == 2 && v > 1) arcs.emplace_back(v + 1, v);
    if (choice == 3 && v + 3 <= n) arcs.emplace_back(v, v + 3);
  }
  std::shuffle(arcs.begin() + 1, arcs.end(), random);
  return arcs;
}

TEST(Differential, RandomSmallGraphsPrintTheModelsLine) {
  std::mt19937 random(20261221);
  int structures = 0;
  for (int i = 0; i < 4000; ++i) {
    const uint32_t n = 1 + static_cast<uint32_t>(random() % 9);
    const Arcs arcs = random_arcs(random, n, random() % (2 * n + 4));
    const std::string expected = reference_line(n, arcs) + "\n";
    ASSERT_EQ(line_of(n, arcs), expected) << "graph " << i;
    structures += expected.size() > 10;
  }
  EXPECT_GT(structures, 400);  // the draw must reach beyond trivial lines
}

TEST(Differential, NearStructuredGraphsPrintTheModelsLine) {
  std::mt19937 random(7);
  for (int i = 0; i < 1500; ++i) {
    const uint32_t n = 2 + static_cast<uint32_t>(random() % 30);
    const Arcs arcs = near_structured(random, n);
    ASSERT_EQ(line_of(n, arcs), reference_line(n, arcs) + "\n") << "graph " << i;
  }
}

}  // namespace

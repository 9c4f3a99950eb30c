// Metamorphic tests: changes to a generated graph that must leave its line as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_stream.h"
#include "plain/run.h"
#include "testkit/graph_input.h"

namespace {

using Arcs = EdgeList;

struct Graph {
  uint32_t n = 0;
  Arcs arcs;
};

struct Outcome {
  std::string line;
  bool reduced_to_one_vertex = false;  // no arc left anywhere after the decomposition
};

// One whole run in process, as the command does it.
Outcome run_on(const Graph& g) {
  const std::string text = graph_input(g.n, g.arcs);
  MemorySource input(text);
  StringSink output;
  Outcome outcome;
  run(input, output, {.inspect = [&](const Vertex::VertexList& list) {
        outcome.reduced_to_one_vertex = std::all_of(list.begin(), list.end(), [](const auto& v) {
          return v->out_neighbors.empty() && v->in_neighbors.empty();
        });
      }});
  outcome.line = output.text();
  return outcome;
}

// Any graph on 1..n, vertex 1 with no predecessors and every other vertex with
// at least one: so vertex 1 is the only root. Parallel arcs and self-arcs come
// up, as do vertices that vertex 1 does not reach.
Graph single_root_graph(std::mt19937& rng) {
  Graph g;
  g.n = std::uniform_int_distribution<uint32_t>(2, 10)(rng);
  std::uniform_int_distribution<uint32_t> any(1, g.n), not_first(2, g.n);
  const int m = std::uniform_int_distribution<int>(1, 3 * static_cast<int>(g.n))(rng);
  for (int i = 0; i < m; ++i) g.arcs.emplace_back(any(rng), not_first(rng));
  for (uint32_t v = 2; v <= g.n; ++v) {
    const bool entered =
        std::any_of(g.arcs.begin(), g.arcs.end(), [v](const auto& arc) { return arc.second == v; });
    if (!entered) {
      // Put the arc at a random place, so that order plays its part too.
      const auto at = std::uniform_int_distribution<size_t>(0, g.arcs.size())(rng);
      g.arcs.insert(g.arcs.begin() + static_cast<long>(at), {any(rng), v});
    }
  }
  return g;
}

// Any graph at all: roots anywhere or nowhere.
Graph any_graph(std::mt19937& rng) {
  Graph g;
  g.n = std::uniform_int_distribution<uint32_t>(1, 10)(rng);
  std::uniform_int_distribution<uint32_t> any(1, g.n);
  const int m = std::uniform_int_distribution<int>(0, 3 * static_cast<int>(g.n))(rng);
  for (int i = 0; i < m; ++i) g.arcs.emplace_back(any(rng), any(rng));
  return g;
}

// A structured program grown by refining statements into constructs, as
// compiled code looks: each decision has its own join statement, each loop its
// own exit statement, and a repeat-until body is one statement (the loop is
// recognised at its test, before a longer body could have been folded into
// its head). Vertex 1 is a plain first statement, the only root; the program
// ends in one sink.
class StructuredProgram {
 public:
  StructuredProgram(std::mt19937& rng, uint32_t size) : rng_(rng) { grow(size); }

  Graph graph() {
    arcs_.clear();
    created_ = 0;
    const uint32_t sink = new_vertex();
    const uint32_t entry = emit(0, sink);
    return renumbered(entry);
  }

 private:
  enum Kind { kStatement, kSequence, kIf, kIfElse, kCase, kWhile, kRepeat };
  struct Node {
    Kind kind = kStatement;
    std::vector<size_t> parts;
  };

  void grow(uint32_t size) {
    nodes_.assign(1, Node{});
    std::vector<size_t> leaves{0};
    uint32_t count = 1;  // vertices of the program, the sink excluded
    const Kind kinds[] = {kSequence, kSequence, kIf, kIfElse, kCase, kWhile, kRepeat};
    while (count + 2 < size && !leaves.empty()) {  // a repeat-until body is no leaf
      const size_t at = std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(rng_);
      const Kind kind = kinds[std::uniform_int_distribution<int>(0, 6)(rng_)];
      size_t parts = 1;
      uint32_t added = 2;  // a decision or test and its join or exit around one part
      if (kind == kSequence) parts = 2, added = 1;
      if (kind == kIfElse) parts = 2, added = 3;
      if (kind == kCase) {
        parts = std::uniform_int_distribution<size_t>(3, 6)(rng_);
        added = static_cast<uint32_t>(parts) + 1;
      }
      if (count + added + 2 > size) continue;
      const size_t leaf = leaves[at];
      leaves[at] = leaves.back();
      leaves.pop_back();
      for (size_t i = 0; i < parts; ++i) {
        nodes_[leaf].parts.push_back(nodes_.size());
        if (kind != kRepeat) leaves.push_back(nodes_.size());
        nodes_.push_back(Node{});
      }
      nodes_[leaf].kind = kind;
      count += added;
    }
  }

  uint32_t new_vertex() { return ++created_; }
  void arc(uint32_t u, uint32_t v) { arcs_.emplace_back(u, v); }

  // Emits the node so that its exits lead to `next`; returns its entry.
  uint32_t emit(size_t id, uint32_t next) {
    const Node& node = nodes_[id];
    switch (node.kind) {
      case kStatement: {
        const uint32_t v = new_vertex();
        arc(v, next);
        return v;
      }
      case kSequence:
        return emit(node.parts[0], emit(node.parts[1], next));
      case kIf:
      case kIfElse:
      case kCase: {
        const uint32_t decision = new_vertex(), join = new_vertex();
        arc(join, next);
        for (const size_t part : node.parts) arc(decision, emit(part, join));
        if (node.kind == kIf) arc(decision, join);
        return decision;
      }
      case kWhile: {
        const uint32_t test = new_vertex(), exit = new_vertex();
        arc(exit, next);
        arc(test, emit(node.parts[0], test));
        arc(test, exit);
        return test;
      }
      case kRepeat: {
        const uint32_t test = new_vertex(), exit = new_vertex();
        arc(exit, next);
        const uint32_t entry = emit(node.parts[0], test);
        arc(test, entry);
        arc(test, exit);
        return entry;
      }
    }
    return 0;
  }

  // Numbers the vertices in program order (depth first from the entry, each
  // vertex's arcs in the order made), gives every vertex its arcs in that
  // order, and puts a first statement, vertex 1, in front.
  Graph renumbered(uint32_t entry) const {
    std::vector<std::vector<uint32_t>> successors(created_ + 1);
    for (const auto& [u, v] : arcs_) successors[u].push_back(v);
    std::vector<uint32_t> number(created_ + 1, 0);
    uint32_t next_number = 2;
    std::vector<uint32_t> todo{entry};
    while (!todo.empty()) {
      const uint32_t u = todo.back();
      todo.pop_back();
      if (number[u] != 0) continue;
      number[u] = next_number++;
      for (auto it = successors[u].rbegin(); it != successors[u].rend(); ++it)
        if (number[*it] == 0) todo.push_back(*it);
    }
    Graph g;
    g.n = created_ + 1;
    g.arcs.emplace_back(1, 2);
    std::vector<uint32_t> by_number(created_ + 2, 0);
    for (uint32_t u = 1; u <= created_; ++u) by_number[number[u]] = u;
    for (uint32_t k = 2; k <= created_ + 1; ++k)
      for (const uint32_t v : successors[by_number[k]]) g.arcs.emplace_back(k, number[v]);
    return g;
  }

  std::mt19937& rng_;
  std::vector<Node> nodes_;
  Arcs arcs_;
  uint32_t created_ = 0;
};

Graph structured_program(std::mt19937& rng) {
  return StructuredProgram(rng, std::uniform_int_distribution<uint32_t>(3, 60)(rng)).graph();
}

// Vertices 2..n renumbered by a random permutation, the arcs kept in order.
Graph renumbered_after_first(const Graph& g, std::mt19937& rng) {
  std::vector<uint32_t> image(g.n + 1);
  std::iota(image.begin(), image.end(), 0u);
  std::shuffle(image.begin() + 2, image.end(), rng);
  Graph h{g.n, {}};
  for (const auto& [u, v] : g.arcs) h.arcs.emplace_back(image[u], image[v]);
  return h;
}

constexpr unsigned kSeeds = 300;

TEST(Metamorphic, RenumberingAllButTheOnlyRootKeepsTheLine) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    for (const Graph& g : {single_root_graph(rng), structured_program(rng)}) {
      const std::string line = run_on(g).line;
      for (int round = 0; round < 3; ++round) {
        const Graph h = renumbered_after_first(g, rng);
        ASSERT_EQ(run_on(h).line, line) << "seed " << seed << "\n"
                                        << graph_input(g.n, g.arcs) << "renumbered:\n"
                                        << graph_input(h.n, h.arcs);
      }
    }
  }
}

// An isolated vertex is a root too, but roots are taken in ascending number,
// so vertices appended after n are numbered and decomposed after every other
// vertex, each on its own: nothing they do reaches vertex 1. This holds for
// any graph, also one without roots or where vertex 1 is not one.
TEST(Metamorphic, AppendingIsolatedVerticesKeepsTheLine) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    for (const Graph& g : {any_graph(rng), single_root_graph(rng), structured_program(rng)}) {
      const std::string line = run_on(g).line;
      Graph h = g;
      h.n += std::uniform_int_distribution<uint32_t>(1, 5)(rng);
      ASSERT_EQ(run_on(h).line, line) << "seed " << seed << "\n" << graph_input(g.n, g.arcs);
    }
  }
}

// The order of a vertex's successors decides the depth-first numbering and the
// roles the classifier gives, but in a structured program every role is fixed
// by the shape alone: branches are written in text order, an if-then's body is
// the successor entered once, a while loop's body the one leading back, and a
// repeat-until's head is found by finishing number, which a one-statement body
// entered only from before the loop and from its test always gets. So any
// order of the whole arc list gives the same line, and the program reduces to
// one vertex. (On unstructured graphs the line does depend on the order.)
TEST(Metamorphic, ShufflingTheArcsOfAStructuredProgramKeepsTheLine) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    const Graph g = structured_program(rng);
    const Outcome first = run_on(g);
    ASSERT_TRUE(first.reduced_to_one_vertex) << "seed " << seed << ": " << first.line << "\n"
                                             << graph_input(g.n, g.arcs);
    for (int round = 0; round < 5; ++round) {
      Graph h = g;
      std::shuffle(h.arcs.begin(), h.arcs.end(), rng);
      const Outcome shuffled = run_on(h);
      ASSERT_EQ(shuffled.line, first.line) << "seed " << seed << "\n" << graph_input(h.n, h.arcs);
      ASSERT_TRUE(shuffled.reduced_to_one_vertex) << "seed " << seed;
    }
  }
}

// The generator is worth something only if it makes every construct and nests
// them: across the seeds, every structure number up to a six-way case turns up.
TEST(Metamorphic, GeneratorCoversEveryConstruct) {
  std::string lines;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    lines += run_on(structured_program(rng)).line;
  }
  for (const char* group : {"(21", "(3(", "(4(", "(5(", "(6(", "(7(", "(8(", "(9(", "(10("})
    EXPECT_NE(lines.find(group), std::string::npos) << group;
}

}  // namespace

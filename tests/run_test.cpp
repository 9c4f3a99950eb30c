// Whole runs in-process: expressions far longer than memory, and what a run
// leaves behind.
#include "driver/run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_stream.h"
#include "traversal/post_order.h"

namespace {

// Keeps the first bytes written, then fails like a pipe whose reader left.
class ClosingSink : public OutputSink {
 public:
  explicit ClosingSink(size_t limit) : limit_(limit) {}
  void write(std::string_view bytes) override {
    text_.append(bytes.substr(0, limit_ - text_.size()));
    if (text_.size() == limit_) throw StreamError("reader gone");
  }
  const std::string& text() const { return text_; }

 private:
  size_t limit_;
  std::string text_;
};

// A graph written with named vertices, numbered in order of first mention.
class NamedGraph {
 public:
  void arc(const std::string& u, const std::string& v, int times = 1) {
    const int from = id(u);  // u is numbered before v when both are new
    const int to = id(v);
    for (int i = 0; i < times; ++i) arcs_.emplace_back(from, to);
  }
  std::string input() const {
    std::string text = std::to_string(ids_.size());
    for (const auto& [u, v] : arcs_) text += " " + std::to_string(u) + " " + std::to_string(v);
    return text;
  }

 private:
  int id(const std::string& name) { return ids_.emplace(name, ids_.size() + 1).first->second; }
  std::map<std::string, int> ids_;
  std::vector<std::pair<int, int>> arcs_;
};

// Each level i: v_i -> x_i three times and x_i -> v_{i+1}, over a chain of
// joins j_{i+1} -> j_i twice; each level triples the text below it.
void add_tripling_chain(NamedGraph& g, const std::string& p, int levels) {
  for (int i = 0; i < levels; ++i) {
    g.arc(p + "v" + std::to_string(i), p + "x" + std::to_string(i), 3);
    g.arc(p + "x" + std::to_string(i), p + "v" + std::to_string(i + 1));
  }
  for (int i = 0; i < levels; ++i) {
    g.arc(p + "j" + std::to_string(i + 1), p + "j" + std::to_string(i), 2);
  }
  g.arc(p + "v" + std::to_string(levels), p + "j" + std::to_string(levels));
}

TEST(LongExpression, TwinBranchesOfAstronomicalLengthAreSortedAtOnce) {
  // A case whose branches P and Q carry texts built alike from different
  // vertices: equal, and about 3^40 bytes each. Sorting them must not read them.
  NamedGraph g;
  g.arc("t", "P");
  g.arc("t", "Q");
  g.arc("t", "R");
  g.arc("P", "Av0");
  g.arc("Q", "Bv0");
  g.arc("R", "J");
  for (const std::string p : {"A", "B"}) {
    add_tripling_chain(g, p, 40);
    g.arc(p + "j0", "J");
    g.arc(p + "j0", "K");
  }
  const std::string input = g.input();
  MemorySource source(input);
  ClosingSink sink(1 << 20);
  EXPECT_THROW(run(source, sink), StreamError);
  EXPECT_EQ(sink.text().substr(0, 24), "C(G): 1(7(1)(1(21(7(1(21");
  EXPECT_EQ(sink.text().find_first_not_of("()0123456789", 6), std::string::npos);
}

// Whether a run lets its vertices go: a handle taken during the run outlives
// them only when the graph is released.
TEST(GraphEnd, KeptVerticesOutliveTheRunAndReleasedOnesDoNot) {
  const struct {
    GraphEnd end;
    bool alive_after;
  } cases[] = {{GraphEnd::kRelease, false}, {GraphEnd::kKeepUntilExit, true}};
  for (const auto& c : cases) {
    MemorySource source("4 1 2 2 3 3 2 2 4");
    StringSink sink;
    std::weak_ptr<Vertex> loop_test;
    run(source, sink,
        {.inspect = [&](const Vertex::VertexList& list) { loop_test = list[1]; }, .end = c.end});
    EXPECT_EQ(sink.text(), "C(G): 1(21(4(1)(1)))\n");
    EXPECT_EQ(!loop_test.expired(), c.alive_after);
    EXPECT_TRUE(topological_sort.empty()) << "the next run starts from an empty finishing order";
  }
}

}  // namespace

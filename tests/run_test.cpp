// Whole runs in-process: expressions far longer than memory, and what a run
// leaves behind.
#include "plain/run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_stream.h"
#include "testkit/graph_input.h"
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

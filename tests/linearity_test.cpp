// Whole runs on the shapes that make a naive decomposition quadratic: the
// list entries a run touches and the text steps its comparisons take must
// stay within a small multiple of n + m.
// Only builds that count the work (debug) can check it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "memory/run_work.h"
#include "plain/run.h"
#include "testkit/graph_input.h"

namespace {

// A statement, then a chain of structures of one kind, each level's exit
// entering the next. Returns the last exit.
uint32_t chain(EdgeList& arcs, uint32_t& next, const std::string& kind, int levels) {
  const uint32_t entry = next++;  // a loop's head has a predecessor: not a root
  uint32_t v = next++;
  arcs.emplace_back(entry, v);
  for (int i = 0; i < levels; ++i) {
    const uint32_t exit = next++;
    if (kind == "sequence") {
      arcs.emplace_back(v, exit);
    } else if (kind == "if-then") {
      const uint32_t body = next++;
      arcs.insert(arcs.end(), {{v, body}, {v, exit}, {body, exit}});
    } else if (kind == "if-then-else") {
      const uint32_t a = next++, b = next++;
      arcs.insert(arcs.end(), {{v, a}, {v, b}, {a, exit}, {b, exit}});
    } else if (kind == "case") {
      const uint32_t a = next++, b = next++, c = next++;
      arcs.insert(arcs.end(), {{v, a}, {v, b}, {v, c}, {a, exit}, {b, exit}, {c, exit}});
    } else if (kind == "while") {
      const uint32_t body = next++;
      arcs.insert(arcs.end(), {{v, body}, {body, v}, {v, exit}});
    } else {  // post-tested: v is the head, the test leads back to it or on
      const uint32_t test = next++;
      arcs.insert(arcs.end(), {{v, test}, {test, v}, {test, exit}});
    }
    v = exit;
  }
  return v;
}

struct Shape {
  std::string name;
  uint32_t n;
  EdgeList arcs;
};

// Each kind of chain ending in a long list, of distinct sinks or of
// parallel arcs; a long list handed on from loop head to loop head that no
// case test passes, also when the branch a test stopped at is detached; a
// case that sorts two long labels that differ at the end; a root whose long
// list survives every contraction next to it.
std::vector<Shape> shapes() {
  constexpr int kLevels = 600;
  constexpr uint32_t kFan = 1500;
  std::vector<Shape> all;
  for (const std::string kind :
       {"sequence", "if-then", "if-then-else", "case", "while", "post-tested"}) {
    for (const bool parallel : {false, true}) {
      Shape s{kind + (parallel ? " into parallel arcs" : " into sinks"), 0, {}};
      uint32_t next = 1;
      const uint32_t last = chain(s.arcs, next, kind, kLevels);
      const uint32_t sink = next;
      for (uint32_t k = 0; k < kFan; ++k) s.arcs.emplace_back(last, parallel ? sink : next++);
      s.n = parallel ? sink : next - 1;
      all.push_back(s);
    }
  }
  {
    Shape s{"post-tested heads into a near-case", 0, {}};
    uint32_t next = 1;
    const uint32_t last = chain(s.arcs, next, "post-tested", kLevels);
    const uint32_t join = next++, other = next++;
    for (uint32_t k = 0; k < kFan; ++k) {
      const uint32_t branch = next++;
      s.arcs.emplace_back(last, branch);
      s.arcs.emplace_back(branch, k + 1 < kFan ? join : other);
    }
    s.n = next - 1;
    all.push_back(s);
  }
  {
    // Beside each loop an if-then whose join is reached from the list's branch
    // that the last case test stopped at: each if-then detaches that branch,
    // and the next head's test must not start again from the front.
    Shape s{"post-tested heads whose stopping branch is detached", 0, {}};
    uint32_t next = 1;
    const uint32_t entry = next++;
    std::vector<uint32_t> heads, decisions;
    for (int i = 0; i <= kLevels; ++i) heads.push_back(next++);
    s.arcs.emplace_back(entry, heads[0]);
    for (size_t i = 0; i + 1 < heads.size(); ++i) {
      const uint32_t test = next++, decision = next++;
      s.arcs.insert(
          s.arcs.end(),
          {{heads[i], test}, {test, heads[i]}, {test, heads[i + 1]}, {heads[i], decision}});
      decisions.push_back(decision);
    }
    const uint32_t last = heads.back(), join = next++;
    for (uint32_t k = 0; k < kFan; ++k) {
      const uint32_t branch = next++;
      s.arcs.insert(s.arcs.end(), {{last, branch}, {branch, join}});
    }
    for (auto d = decisions.rbegin(); d != decisions.rend(); ++d) {
      const uint32_t branch = next++, own_join = next++;
      s.arcs.insert(s.arcs.end(),
                    {{last, branch}, {branch, own_join}, {*d, own_join}, {*d, branch}});
    }
    s.n = next - 1;
    all.push_back(s);
  }
  {
    // A second root's case of parallel arcs to two heads of cases whose
    // labels agree over many runs of bytes and differ at the end: sorting the
    // branches compares the two labels again and again.
    Shape s{"a case sorting two long unequal labels", 0, {}};
    uint32_t next = 2;  // vertex 1 stands alone
    const uint32_t root = next++, join = next++;
    for (const int chain_length : {1, 2}) {
      const uint32_t head = next++, branch = next++, own_join = next++;
      for (uint32_t k = 0; k < kFan; ++k) s.arcs.emplace_back(head, branch);
      s.arcs.emplace_back(branch, own_join);
      uint32_t v = next++;
      s.arcs.emplace_back(head, v);
      for (int i = 0; i < chain_length; ++i) {
        const uint32_t w = next++;
        s.arcs.emplace_back(v, w);
        v = w;
      }
      s.arcs.emplace_back(v, own_join);
      s.arcs.emplace_back(own_join, join);
      for (uint32_t k = 0; k < kFan; ++k) s.arcs.emplace_back(root, head);
    }
    s.n = next - 1;
    all.push_back(s);
  }
  {
    Shape s{"root into every decision and join", 0, {}};
    uint32_t next = 2;
    std::vector<uint32_t> targets;
    uint32_t v = next++;
    s.arcs.emplace_back(1, v);
    for (int i = 0; i < kLevels * 2; ++i) {
      const uint32_t body = next++, join = next++;
      s.arcs.insert(s.arcs.end(), {{v, body}, {v, join}, {body, join}});
      targets.insert(targets.end(), {v, join});
      v = join;
    }
    for (const uint32_t t : targets) s.arcs.emplace_back(1, t);
    s.n = next - 1;
    all.push_back(s);
  }
  return all;
}

TEST(Linearity, WorstCaseShapesTouchEachEntryAFewTimes) {
  if (!kCountsRunWork) GTEST_SKIP() << "this build does not count the work of a run";
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    const std::string input = graph_input(shape.n, shape.arcs);
    MemorySource source(input);
    StringSink sink(0);
    run(source, sink);
    EXPECT_LE(RunWork::done(), RunWork::bound(shape.n, shape.arcs.size()))
        << shape.n << " vertices, " << shape.arcs.size() << " arcs";
    EXPECT_GT(RunWork::done(), shape.arcs.size()) << "the pass reached the shape";
  }
}

}  // namespace

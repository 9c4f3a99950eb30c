// The prime decomposition of real functions read from gcc's dump, anchored
// at their own block names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "graphviz/dot_reader.h"
#include "io/byte_stream.h"
#include "primes/prime_decomposition.h"
#include "primes/prime_line.h"
#include "testkit/compiled_modules.h"
#include "testkit/prime_checks.h"
#include "testkit/program.h"

namespace {

std::string anchored(const PrimeDecomposition& d, std::span<const std::string_view> names) {
  StringSink sink;
  BufferedWriter out(sink);
  write_anchored_prime_line(d, names, out);
  out.flush();
  return sink.text();
}

TEST(PrimeDecomposition, FixtureFunctionsWithBlockNames) {
  CollectedFunctions dump;
  read_dot(file_text(ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/functions.c.cfg.dot"), {}, dump);
  ASSERT_EQ(dump.failures, std::vector<std::string>{});
  const auto decompose = [&](std::string_view name) {
    for (const FunctionGraph& f : dump.functions) {
      if (f.name != name) continue;
      const PrimeDecomposition d = decompose_primes(f.graph);
      EXPECT_EQ(prime_decomposition_problems(f.graph, d), "") << name;
      return anchored(d, f.blocks);
    }
    ADD_FAILURE() << "no function " << name;
    return std::string();
  };
  EXPECT_EQ(decompose("loop_break"), "P2@ENTRY; Prime[5,6]@\"bb 6\"; P2@\"bb 7\"");
  EXPECT_EQ(decompose("do_while"), "P2@ENTRY; D3@\"bb 3\"; P2@\"bb 4\"");
  // for (;;) { if (*p > 0) (*p)--; else (*p)++; }: a while (true) around an
  // if-then-else.
  EXPECT_EQ(decompose("infinite_loop"), "P1@ENTRY; D2@\"bb 2\"(D1@\"bb 2\"; P1@\"bb 5\")");
  for (const FunctionGraph& f : dump.functions) {
    if (f.name == "loop_break") {
      EXPECT_EQ(decompose_primes(f.graph).largest_unnamed, 5u);
    }
  }
  // Every function of the fixture decomposes, and the checks hold.
  for (const FunctionGraph& f : dump.functions) {
    for (const bool fold : {false, true}) {
      const PrimeDecomposition d = decompose_primes(f.graph, {.fold_conditions = fold});
      EXPECT_EQ(prime_decomposition_problems(f.graph, d), "") << f.name;
    }
  }
}

}  // namespace

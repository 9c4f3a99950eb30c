// The anchored line's block names: plain ones as they are, any other as a
// JSON string that a JSON parser reads back.
#include "primes/prime_line.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "primes/prime_decomposition.h"

namespace {

// The line of "if (a) b": D0 anchored at block 1, whose name is `name`.
std::string anchored_if_then(const std::string& name) {
  const GraphData g{3, {{1, 2}, {1, 3}, {2, 3}}};
  const PrimeDecomposition d = decompose_primes(g);
  const std::vector<std::string_view> names{name, "b", "c"};
  StringSink sink;
  BufferedWriter out(sink);
  write_anchored_prime_line(d, names, out);
  out.flush();
  return sink.text();
}

TEST(AnchoredLine, PlainNamesAsTheyAre) {
  EXPECT_EQ(anchored_if_then("for.cond_1$%-"), "D0@for.cond_1$%-");
}

TEST(AnchoredLine, OtherNamesAsJsonStrings) {
  const std::vector<std::string> names = {"bb 3",        "",         "a\"b\\c", "tab\there", "\x01",
                                          "caf\xc3\xa9", "\xff\xfe", "%6 = phi"};
  for (const std::string& name : names) {
    const std::string line = anchored_if_then(name);
    ASSERT_EQ(line.substr(0, 3), "D0@") << name;
    const auto parsed = nlohmann::json::parse(line.substr(3));  // throws on invalid JSON
    // Valid UTF-8 comes back as it was; each other byte as U+FFFD.
    const std::string expected = name == "\xff\xfe" ? "\xef\xbf\xbd\xef\xbf\xbd" : name;
    EXPECT_EQ(parsed.get<std::string>(), expected) << line;
  }
}

}  // namespace

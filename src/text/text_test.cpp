// Unit tests of expression texts: building, byte order, streaming.
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

#include "io/byte_stream.h"
#include "memory/run_work.h"

namespace {

class TextTest : public testing::Test {
 protected:
  void SetUp() override { reset_text_store(); }
  void TearDown() override { reset_text_store(); }
};

Text concat(std::initializer_list<Text> parts) {
  TextBuilder builder;
  for (const Text& part : parts) builder += part;
  return builder.build();
}

// Each level holds the one below three times: 3^levels copies of the bottom,
// far more bytes than memory, from a few pieces.
Text tripled(const Text& bottom, int levels) {
  Text text = bottom;
  for (int i = 0; i < levels; ++i) {
    TextBuilder builder(Text::one());
    builder += "(7";
    for (int k = 0; k < 3; ++k) {
      builder += "(";
      builder += text;
      builder += ")";
    }
    builder += ")";
    text = builder.build();
  }
  return text;
}

int sign(int x) { return (x > 0) - (x < 0); }

TEST_F(TextTest, BuildsTheBytesInOrder) {
  const Text long_part(std::string(40, '1'));
  const Text text = concat({Text::one(), Text("(2"), long_part, Text(")"), Text()});
  EXPECT_EQ(to_string(text), "1(2" + std::string(40, '1') + ")");
  EXPECT_EQ(to_string(Text()), "");
  EXPECT_EQ(to_string(TextBuilder().build()), "");
}

// A case has many branches: more parts than a builder holds in itself, with
// builders nested inside it and one dropped unbuilt.
TEST_F(TextTest, KeepsTheOrderOfManyPartsAcrossNestedBuilders) {
  const auto part = [](int i) { return std::string(40, static_cast<char>('a' + i % 26)); };
  TextBuilder outer;
  std::string expected;
  for (int i = 0; i < 30; ++i) {
    outer += "(";
    outer += Text(part(i));
    expected += "(" + part(i);
    if (i % 7 == 3) {
      {
        TextBuilder dropped;  // never built
        for (int k = 0; k < 12; ++k) dropped += Text(part(k));
      }
      TextBuilder inner(Text::one());
      std::string inner_expected = "1";
      for (int k = 0; k < 12; ++k) {
        inner += Text(part(i + k));
        inner += ")";
        inner_expected += part(i + k) + ")";
      }
      const Text nested = inner.build();
      EXPECT_EQ(to_string(nested), inner_expected);
      outer += nested;
      expected += inner_expected;
    }
    outer += ")";
    expected += ")";
  }
  EXPECT_EQ(to_string(outer.build()), expected);
}

TEST_F(TextTest, ComparesBytesWithPrefixFirst) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"1", "1(21)", -1},    {"1(10(1)(1)(1)(1)(1)(1)(1))", "1(21)", -1},
      {"1(21)", "1(21)", 0}, {"(1)", "1", -1},
      {"", "1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    // Once flat, once split into pieces at different places on each side.
    EXPECT_EQ(sign(text_compare(Text(c.a), Text(c.b))), c.order);
    const std::string a = c.a, b = c.b;
    const Text split_a = concat({Text(a.substr(0, a.size() / 2)), Text(a.substr(a.size() / 2)),
                                 Text(std::string(40, '('))});
    const Text split_b =
        concat({Text(b.substr(0, 1)), Text(b.substr(1)), Text(std::string(40, '('))});
    EXPECT_EQ(sign(text_compare(split_a, split_b)), c.order);
    EXPECT_EQ(sign(text_compare(split_b, split_a)), -c.order);
  }
}

// A flat text against a join whose first run of bytes it shares, ends in or
// passes: the shortcuts on the first run must agree with reading the bytes.
TEST_F(TextTest, ComparesFlatTextsWithJoinsThatStartAlike) {
  const std::string tail(40, 'x');
  const Text join = concat({Text("1(21)"), Text(tail)});
  struct Case {
    std::string flat;
    int order;  // of flat against join
  };
  const Case cases[] = {
      {"1(2", -1},
      {"1(21)", -1},
      {"1(21)x", -1},
      {"1(21)y", 1},
      {"1(3", 1},
      {"1(21)" + tail, 0},
      {"1(21)" + tail + "x", 1},
      {"", -1},
      {"0", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flat);
    EXPECT_EQ(sign(text_compare(Text(c.flat), join)), c.order);
    EXPECT_EQ(sign(text_compare(join, Text(c.flat))), -c.order);
  }
}

TEST_F(TextTest, ComparesAstronomicallyLongTextsBuiltAlikeQuickly) {
  // Two texts made the same way from different pieces hold equal bytes; a
  // comparison that read them would never end.
  constexpr int kLevels = 60;
  const Text a = tripled(Text("1(21)"), kLevels);
  const Text b = tripled(Text("1(21)"), kLevels);
  ASSERT_FALSE(a.is(b));
  EXPECT_EQ(text_compare(a, b), 0);
  EXPECT_LT(text_compare(concat({a, Text("(3")}), concat({b, Text("(4")})), 0);
  EXPECT_GT(text_compare(concat({a, Text("(4")}), concat({b, Text("(3")})), 0);
  EXPECT_LT(text_compare(a, concat({b, Text(")")})), 0);  // a proper prefix
  EXPECT_LT(text_compare(tripled(Text("1(21)"), kLevels - 1), b), 0);
}

// Labels that agree over many pieces and differ at the end, as the branches
// of a case whose branches share a long prefix: a second comparison of the
// same two, in either order, gives the same order without reading them again.
TEST_F(TextTest, ComparesTwoUnequalLabelsByReadingThemOnce) {
  const auto label = [](const char* end) {
    TextBuilder builder(Text::one());
    for (int i = 0; i < 200; ++i) builder += Text(std::string(30, '(') + std::to_string(i));
    builder += end;
    return builder.build();
  };
  const Text a = label("(1)"), b = label("(2)");
  RunWork::reset();
  EXPECT_LT(text_compare(a, b), 0);
  const uint64_t first = RunWork::done();
  EXPECT_GT(text_compare(b, a), 0);
  EXPECT_LT(text_compare(a, b), 0);
  if (kCountsRunWork) {
    EXPECT_GT(first, 200U) << "the first comparison read both labels";
    EXPECT_EQ(RunWork::done(), first) << "a later comparison read them again";
  }
}

// The branches of a case each build their labels from pieces of their own:
// chains of sequences of different lengths agree up to the shorter one's end.
// Once two such labels have been compared, two others built alike with the
// same difference in length are ordered without reading their common part.
TEST_F(TextTest, ComparesLabelsBuiltAlikeInPiecesOfTheirOwnByTheirShape) {
  const auto chain = [](int levels) {
    Text text = Text::one();
    for (int i = 0; i < levels; ++i) {
      TextBuilder builder(Text::one());
      builder += "(2";
      builder += text;
      builder += ")";
      text = builder.build();
    }
    return text;
  };
  // A shorter chain ends with ")" where a longer one goes on with "(".
  const Text a = chain(300), b = chain(310);
  RunWork::reset();
  EXPECT_GT(text_compare(a, b), 0);
  const uint64_t first = RunWork::done();
  const Text c = chain(300), d = chain(310), e = chain(320);
  RunWork::reset();
  EXPECT_LT(text_compare(d, c), 0);
  const uint64_t again = RunWork::done();
  EXPECT_LT(text_compare(e, b), 0);  // differs where b and a do, 10 levels down
  EXPECT_EQ(text_compare(c, a), 0);
  if (kCountsRunWork) {
    // The first comparison reads down the 300 common levels; the second only
    // gives the 610 new pieces their shape, and the third the 320 of e
    // before reading 10 levels.
    EXPECT_GT(first, 2 * 300U);
    EXPECT_LT(again, 610U + 100U);
    EXPECT_LT(RunWork::done() - again, 320U + 100U);
  }
}

TEST_F(TextTest, StreamsALongTextInOrder) {
  const Text text = tripled(Text::one(), 5);
  std::string expected = "1";
  for (int i = 0; i < 5; ++i)
    expected = "1(7(" + expected + ")(" + expected + ")(" + expected + "))";
  StringSink sink;
  BufferedWriter out(sink);
  write_text(text, out);
  out.flush();
  EXPECT_EQ(sink.text(), expected);
}

}  // namespace

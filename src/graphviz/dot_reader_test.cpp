// Unit tests of the DOT reader: gcc's and LLVM's dumps of the fixtures, and
// plain directed graphs.
#include "graphviz/dot_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/compiled_modules.h"
#include "testkit/program.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";

using Collected = CollectedFunctions;

Collected read(const std::string& text, const DotOptions& options = {}) {
  Collected collected;
  read_dot(text, options, collected);
  return collected;
}

// "a>b,c; b>c": each vertex with successors, in vertex order, successors in order.
std::string arcs_of(const FunctionGraph& f) {
  std::vector<std::vector<std::string>> successors(f.graph.vertex_count);
  for (const Arc& arc : f.graph.arcs) successors[arc.from - 1U].emplace_back(f.blocks[arc.to - 1U]);
  std::string text;
  for (size_t v = 0; v < successors.size(); ++v) {
    if (successors[v].empty()) continue;
    if (!text.empty()) text += "; ";
    text += std::string(f.blocks[v]) + ">";
    for (size_t i = 0; i < successors[v].size(); ++i) text += (i ? "," : "") + successors[v][i];
  }
  return text;
}

std::map<std::string, std::string> by_name(const Collected& c) {
  std::map<std::string, std::string> arcs;
  for (const FunctionGraph& f : c.functions) arcs[std::string(f.name)] = arcs_of(f);
  return arcs;
}

TEST(DotReader, GccDumpHasOneFunctionPerNumberWithoutTheLayoutEdge) {
  const Collected c = read(file_text(kFixtures + "functions.c.cfg.dot"));
  EXPECT_EQ(c.failures, std::vector<std::string>{});
  ASSERT_EQ(c.functions.size(), 15u);
  EXPECT_EQ(c.functions.front().name, "straight_line");
  // ENTRY first, then the blocks by number, EXIT last.
  const FunctionGraph& loop = c.functions[3];
  EXPECT_EQ(loop.name, "while_loop");
  EXPECT_EQ(loop.blocks, (std::vector<std::string_view>{"ENTRY", "bb 2", "bb 3", "bb 4", "bb 5",
                                                        "bb 6", "EXIT"}));
  const std::map<std::string, std::string> expected = {
      {"straight_line", "ENTRY>bb 2; bb 2>bb 3; bb 3>EXIT"},
      {"if_then", "ENTRY>bb 2; bb 2>bb 3,bb 4; bb 3>bb 4; bb 4>bb 5; bb 5>EXIT"},
      {"if_else", "ENTRY>bb 2; bb 2>bb 3,bb 4; bb 3>bb 5; bb 4>bb 5; bb 5>bb 6; bb 6>EXIT"},
      {"while_loop", "ENTRY>bb 2; bb 2>bb 4; bb 3>bb 4; bb 4>bb 3,bb 5; bb 5>bb 6; bb 6>EXIT"},
      // The true edge loops back: blue, not green, and still first.
      {"do_while", "ENTRY>bb 2; bb 2>bb 3; bb 3>bb 3,bb 4; bb 4>bb 5; bb 5>EXIT"},
      {"for_loop", "ENTRY>bb 2; bb 2>bb 4; bb 3>bb 4; bb 4>bb 3,bb 5; bb 5>bb 6; bb 6>EXIT"},
      // The default first, then the cases.
      {"switch_case",
       "ENTRY>bb 2; bb 2>bb 7,bb 3,bb 4,bb 5,bb 6; bb 3>bb 8; bb 4>bb 8; bb 5>bb 8; bb 6>bb 8; "
       "bb 7>bb 8; bb 8>bb 9; bb 9>EXIT"},
      {"loop_break",
       "ENTRY>bb 2; bb 2>bb 6; bb 3>bb 4,bb 5; bb 4>bb 7; bb 5>bb 6; bb 6>bb 3,bb 7; bb 7>bb 8; "
       "bb 8>EXIT"},
      {"loop_continue",
       "ENTRY>bb 2; bb 2>bb 7; bb 3>bb 4,bb 5; bb 4>bb 6; bb 5>bb 6; bb 6>bb 7; bb 7>bb 3,bb 8; "
       "bb 8>bb 9; bb 9>EXIT"},
      {"early_return",
       "ENTRY>bb 2; bb 2>bb 6; bb 3>bb 4,bb 5; bb 4>bb 8; bb 5>bb 6; bb 6>bb 3,bb 7; bb 7>bb 8; "
       "bb 8>EXIT"},
      {"goto_loop", "ENTRY>bb 2; bb 2>bb 3; bb 3>bb 4,bb 5; bb 4>bb 3; bb 5>bb 6; bb 6>EXIT"},
      {"nested_if_in_while",
       "ENTRY>bb 2; bb 2>bb 7; bb 3>bb 4,bb 5; bb 4>bb 6; bb 5>bb 6; bb 6>bb 7; bb 7>bb 3,bb 8; "
       "bb 8>bb 9; bb 9>EXIT"},
      {"nested_loops",
       "ENTRY>bb 2; bb 2>bb 7; bb 3>bb 5; bb 4>bb 5; bb 5>bb 4,bb 6; bb 6>bb 7; bb 7>bb 3,bb 8; "
       "bb 8>bb 9; bb 9>EXIT"},
      // EXIT is reached by the layout edge alone, which is dropped.
      {"infinite_loop", "ENTRY>bb 2; bb 2>bb 3,bb 4; bb 3>bb 5; bb 4>bb 5; bb 5>bb 2"},
      {"escapes", "ENTRY>bb 2; bb 2>bb 3,bb 4; bb 3>bb 5; bb 4>bb 5; bb 5>bb 6; bb 6>EXIT"},
  };
  EXPECT_EQ(by_name(c), expected);
}

// Overloads share a cluster, which a DOT reader merges: they stay three
// functions, told apart by their blocks' numbers, in file order.
TEST(DotReader, GccOverloadsStayApart) {
  const Collected c = read(file_text(kFixtures + "overloads.cpp.cfg.dot"));
  std::vector<std::string_view> names;
  for (const FunctionGraph& f : c.functions) names.emplace_back(f.name);
  EXPECT_EQ(names,
            (std::vector<std::string_view>{"f", "f", "f", "use_templates", "geo::clamp_sum<int, 4>",
                                           "geo::Point::operator<"}));
  EXPECT_EQ(arcs_of(c.functions[1]),
            "ENTRY>bb 2; bb 2>bb 4; bb 3>bb 4; bb 4>bb 3,bb 5; bb 5>bb 6; bb 6>EXIT");
}

// A -lineno label marks each statement, and each expression of it that has
// a place of its own, with "[FILE:LINE:COLUMN]", also inside the brackets
// of the statement's own text; a bracket that holds no such marker ("a[i]")
// and a place without a file say nothing.
TEST(DotReader, GccLinesComeFromEveryMarkerOfABlock) {
  const std::string dot = R"dot(digraph "f.c.015t.cfg" {
subgraph "cluster_f" { label="f ()";
fn_0_basic_block_0 [label="ENTRY"];
fn_0_basic_block_2 [shape=record,label="{\<bb\ 2\>:\l\
|[f.c:3:5]\ x\ =\ MEM[(int\ *)[f.c:9:2]\ &y\ +\ 4B];\l\
|[f.c:4:1]\ a[i]\ =\ [h.h:1:1]\ b;\l\
[0:0]\ goto\ \<bb\ 3\>;\l\
}"];
fn_0_basic_block_1 [label="EXIT"];
}
fn_0_basic_block_0 -> fn_0_basic_block_2;
fn_0_basic_block_2 -> fn_0_basic_block_1;
})dot";
  const Collected c = read(dot);
  ASSERT_EQ(c.functions.size(), 1u);
  const FunctionGraph& f = c.functions.front();
  ASSERT_EQ(f.lines.size(), 3u);
  EXPECT_EQ(std::string(f.lines[1].file) + ":" + std::to_string(f.lines[1].first) + "-" +
                std::to_string(f.lines[1].last),
            "f.c:3-9");
  EXPECT_FALSE(f.lines[0].known());
  EXPECT_EQ(f.location.first, 3u);
}

TEST(DotReader, LlvmFunctionsStartAtTheFirstNodeAndFollowTheirPorts) {
  const std::map<std::string, std::string> expected = {
      {".if_else.dot", "if_else: %1>%6,%9; %6>%12; %9>%12"},
      {".while_loop.dot", "while_loop: %1>%4; %4>%7,%13; %7>%4"},
      {".do_while.dot", "do_while: %1>%4; %4>%10; %10>%4,%13"},
      // The default port first; the default block is declared after the cases.
      {".switch_case.dot",
       "switch_case: %1>%9,%5,%6,%7,%8; %5>%10; %6>%10; %7>%10; %8>%10; %9>%10"},
      {"._Z1fii.dot", "f(int, int): %2>%9,%13; %9>%17; %13>%17"},
  };
  for (const auto& [file, want] : expected) {
    const Collected c = read(file_text(kFixtures + "llvm/" + file));
    ASSERT_EQ(c.functions.size(), 1u) << file;
    EXPECT_EQ(std::string(c.functions[0].name) + ": " + arcs_of(c.functions[0]), want);
  }
  const Collected if_else = read(file_text(kFixtures + "llvm/.if_else.dot"));
  EXPECT_EQ(if_else.functions[0].blocks, (std::vector<std::string_view>{"%1", "%6", "%9", "%12"}));
}

// An LLVM graph's blocks come in the order of their statements, which the
// text alone tells: whatever the graph before it holds (braces in an HTML
// label, in a quoted string beside an escaped quote, in comments), this
// one's order is its own.
TEST(DotReader, EachLlvmGraphTakesItsOwnBlockOrder) {
  const std::string g =
      "digraph \"CFG for 'g' function\" {\n"
      "\tNode0x1 [shape=record,label=\"{entry:|{<s0>T|<s1>F}}\"];\n"
      "\tNode0x1:s0 -> Node0x2;\n"
      "\tNode0x1:s1 -> Node0x3;\n"
      "\tNode0x3 [shape=record,label=\"{then:}\"];\n"
      "\tNode0x3 -> Node0x2;\n"
      "\tNode0x2 [shape=record,label=\"{join:}\"];\n"
      "}\n";
  for (const std::string before :
       {"digraph \"CFG for 'f' function\" {\n\tNode0x1 [label=<{f:|{<s0>T|<s1>F}>];\n"
        "\tNode0x2 [label=\"{a:}\"];\n\tNode0x3 [label=\"{b:}\"];\n\tNode0x1 -> Node0x2;\n}\n",
        "digraph f {\n Node0x1 [label=\"{a\\\"{\"]; Node0x2; Node0x3; Node0x1 -> Node0x2 }\n",
        "digraph f {\n /* { */ Node0x1; // {\n Node0x2; Node0x3; Node0x1 -> Node0x3 }\n",
        "# {\ndigraph f { Node0x1 -> Node0x2 -> Node0x3 }\n",
        "digraph f { subgraph s { Node0x1 Node0x2 } Node0x3 -> { Node0x1 } }\n"}) {
    const Collected c = read(before + g);
    ASSERT_EQ(c.functions.size(), 2u) << before;
    EXPECT_EQ(c.functions[1].blocks, (std::vector<std::string_view>{"entry", "then", "join"}))
        << before;
    EXPECT_EQ(arcs_of(c.functions[1]), "entry>join,then; then>join") << before;
  }
}

TEST(DotReader, PlainGraphsTakeTheirEntryAndTheFileOrder) {
  // The entry is the first node without predecessors, not the first node;
  // successors in file order, not by head; parallel arcs kept.
  const Collected c = read(
      "digraph g {\n b -> c; a -> b; c -> d; c -> b; c -> d }\n"
      "digraph { x -> y }\n");
  ASSERT_EQ(c.functions.size(), 2u);
  EXPECT_EQ(c.functions[0].name, "g");
  EXPECT_EQ(c.functions[0].blocks, (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(arcs_of(c.functions[0]), "a>b; b>c; c>d,b,d");
  EXPECT_EQ(c.functions[1].name, "graph 2");
  // A byte-order mark before the graph is no token.
  EXPECT_EQ(read("\xEF\xBB\xBF"
                 "digraph g { a -> b }")
                .functions.size(),
            1u);
  // --entry names it.
  const Collected named = read("digraph g { a -> b; b -> a }", {"b"});
  EXPECT_EQ(named.functions.at(0).blocks, (std::vector<std::string_view>{"b", "a"}));
}

TEST(DotReader, FunctionsThatCannotBeReadAreReportedAndTheRestGoOn) {
  const Collected c = read(
      "digraph cycle { a -> b -> a }\n"
      "graph plain { a -- b }\n"
      "digraph fine { a -> b }\n"
      "digraph empty {}\n"
      "digraph \"CFG for 'f' function\" {}\n"
      "digraph {}\n");
  EXPECT_EQ(c.failures,
            (std::vector<std::string>{
                "cycle: line 1: graph cycle has no node without predecessors; name its entry "
                "with --entry",
                "plain: line 2: graph plain is undirected; a flow graph has arcs",
                "empty: line 4: graph empty has no nodes", "f: line 5: function f has no blocks",
                "graph 6: line 6: graph 6 has no nodes"}));
  ASSERT_EQ(c.functions.size(), 1u);
  EXPECT_EQ(c.functions[0].name, "fine");
  const Collected missing = read("digraph g { a -> b }", {"z"});
  EXPECT_EQ(missing.failures, std::vector<std::string>{"g: line 1: graph g has no node z"});
}

TEST(DotReader, SyntaxErrorsCarryCgraphsMessageAndLine) {
  Collected c;
  try {
    read_dot("digraph a { x -> y }\n\ndigraph b {\n p -> ;\n}\n", {}, c);
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), "line 4: syntax error near ';'");
  }
  EXPECT_EQ(c.functions.size(), 1u);  // the graph before it
  EXPECT_THROW(read("hello"), InputError);
}

TEST(DotReader, ReportsTheErrorThatStoppedTheParseNotAnEarlierWarning) {
  // "1a" and "2b" draw warnings from cgraph; the error comes later.
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"digraph a { x -> 1a;\n\n y -> ; }\n", "line 3: syntax error near ';'"},
           {"digraph a { x -> y }\ndigraph b { p -> 2b }\n\ndigraph c {\n q -> ; }\n",
            "line 5: syntax error near ';'"}}) {
    Collected c;
    try {
      read_dot(text, {}, c);
      ADD_FAILURE() << "no error for " << text;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// cgraph would stop at a NUL byte and drop the rest without a word.
TEST(DotReader, ANulByteIsAnErrorAtItsPlace) {
  Collected c;
  try {
    read_dot(std::string("digraph g { a -> b; }\n  \0digraph h { c -> d; }", 46), {}, c);
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), "line 2, column 3: found byte 0x00, which DOT does not allow");
  }
  EXPECT_TRUE(c.functions.empty());
}

}  // namespace

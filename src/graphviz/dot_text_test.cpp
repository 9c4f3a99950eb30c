// Unit tests of the scan of a DOT text: where its graphs lie, their node
// statements, and lines, whatever strings and comments hold.
#include "graphviz/dot_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> declared(const DotText::Graph& g) {
  std::vector<std::string> names;
  for (const DotText::Graph::Declared& d : g.declared) names.emplace_back(d.name);
  return names;
}

std::vector<uint64_t> lines(const DotText::Graph& g) {
  std::vector<uint64_t> found;
  for (const DotText::Graph::Declared& d : g.declared) found.push_back(d.line);
  return found;
}

TEST(DotText, FindsEachGraphAndItsNodeStatements) {
  // Braces sit where they must not count: in comments, the graph's name, an HTML label, a quoted
  // label beside an escaped quote and a preprocessor line. Counting one would shift a graph's end.
  const std::string text =
      "// a { comment\n"
      "strict digraph \"g}\" {\n"
      "  a [label=<<b>{</b>>]; b -> c [label=\"}\\\"{\"];\n"
      "  \"d\\\"e\" + \"f\"; x = y; node [shape=box]\n"
      "  subgraph s { c; } -> b\n"
      "  g:p:n -> h; i:q\n"
      "}\n"
      "# { a preprocessor line\n"
      "graph { j -- k; l /* } */ }\n";
  const DotText dot(text);
  ASSERT_EQ(dot.graphs().size(), 2u);
  const DotText::Graph& first = dot.graphs()[0];
  EXPECT_EQ(text.substr(first.begin, 6), "strict");
  EXPECT_EQ(text.substr(first.end - 1, 2), "}\n");
  // b, g and h are named only in edges and x in an assignment, so none is listed; c counts for its
  // statement inside the subgraph, and i comes without its port.
  EXPECT_EQ(declared(first), (std::vector<std::string>{"a", "d\"ef", "c", "i"}));
  EXPECT_EQ(first.line, 2u);
  EXPECT_EQ(dot.line_at(first.begin), 2u);
  EXPECT_EQ(lines(first), (std::vector<uint64_t>{3, 4, 5, 6}));
  const DotText::Graph& second = dot.graphs()[1];
  EXPECT_EQ(second.line, 9u);
  EXPECT_EQ(dot.line_at(second.begin), 9u);
  EXPECT_EQ(declared(second), (std::vector<std::string>{"l"}));
  // The end is just past the brace, which leaves only the final newline.
  EXPECT_EQ(second.end, text.size() - 1);
}

TEST(DotText, AGraphLeftOpenRunsToTheEnd) {
  const DotText dot("digraph g { a; \"b {");
  ASSERT_EQ(dot.graphs().size(), 1u);
  // The unclosed quote runs to the end of the text and takes the brace into the name, so the end
  // is the full 19 bytes.
  EXPECT_EQ(dot.graphs()[0].end, 19u);
  EXPECT_EQ(declared(dot.graphs()[0]), (std::vector<std::string>{"a", "b {"}));
}

}  // namespace

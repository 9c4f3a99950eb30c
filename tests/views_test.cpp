// End-to-end: the companion's views of the structure, on native input and on
// the compilers' dumps: the tree, its JSON, the summary and the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "graphviz/dot_reader.h"
#include "testkit/program.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";

TEST(TreeView, NamesStructuresRolesAndBlocks) {
  const ProgramResult r =
      run_companion({"--tree", "-F", "if_else", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "if_else: 7 blocks, 7 arcs, v(G) 2, reduced, essential complexity 1, depth 5\n"
            "sequence at ENTRY\n"
            "  first: statement ENTRY\n"
            "  then: if-then-else at bb 2\n"
            "    condition: statement bb 2\n"
            "    branch: statement bb 3\n"
            "    branch: statement bb 4\n"
            "    join: sequence at bb 5\n"
            "      first: statement bb 5\n"
            "      then: statement bb 6\n"
            "      then: statement EXIT\n");
}

// What the pass could not take apart is said: the arcs left, and the
// vertices whose text the expression leaves out.
TEST(TreeView, SaysWhatWasLeft) {
  const ProgramResult r = run_companion({"--tree"}, "6 1 2 1 3 2 6 3 4 3 5 4 6 5 6");
  EXPECT_EQ(r.out,
            "-: 6 blocks, 7 arcs, v(G) 3, reduced, essential complexity 1, depth 3\n"
            "sequence at 1\n"
            "  first: statement 1\n"
            "  then: if-then-else at 3\n"
            "    condition: statement 3\n"
            "    branch: statement 4\n"
            "    branch: statement 5\n"
            "    join: statement 6\n"
            "removed without text: 2\n");
  // A post-tested loop whose body is more than one statement: the body is
  // folded into 2, which is left with an arc to itself and one out, and
  // vertex 1 keeps none of it.
  const ProgramResult loop = run_companion({"--tree"}, "5 1 2 2 3 3 4 4 2 4 5");
  EXPECT_EQ(loop.out,
            "-: 5 blocks, 5 arcs, v(G) 2, not reduced, essential complexity 2, depth 1\n"
            "statement 1\n"
            "left: 3 arcs among 1, 2, 5\n"
            "  1 -> 2\n"
            "  2 -> 2\n"
            "  2 -> 5\n"
            "removed without text: 2, 3, 4, 5\n");
}

// A branch repeated over parallel arcs is written once and named after.
TEST(TreeView, RepeatedBranchesAreWrittenOnce) {
  const ProgramResult r = run_companion({"--tree"}, "4 1 2 1 2 1 2 2 3 4 3");
  EXPECT_EQ(r.out,
            "-: 4 blocks, 5 arcs, v(G) 3, reduced, essential complexity 1, depth 2\n"
            "case of 3 branches at 1\n"
            "  condition: statement 1\n"
            "  branch: #1 statement 2\n"
            "  branch: #1 again\n"
            "  branch: #1 again\n"
            "  join: statement 3\n"
            "removed without text: 4\n");
}

// Nesting deeper than the indentation goes gives its depth in digits, so a
// line's length does not grow with the depth.
TEST(TreeView, DeepNestingGivesItsDepth) {
  // Thirty if-thens one in the other: condition i, innermost 31, join 62 - i.
  const int k = 30;
  std::string graph = std::to_string(2 * k + 1);
  const auto arc = [&graph](int from, int to) {
    graph += " " + std::to_string(from) + " " + std::to_string(to);
  };
  for (int i = 1; i <= k; ++i) {
    arc(i, i + 1);
    arc(i, 2 * k + 2 - i);
  }
  for (int inner = k + 1; inner < 2 * k + 1; ++inner) arc(inner, inner + 1);
  const ProgramResult r = run_companion({"--tree"}, graph);
  const std::string indent(48, ' ');
  EXPECT_NE(r.out.find("\n" + indent + "then: if-then at 25\n" + indent +
                       "[25] condition: statement 25\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n" + indent + "[30] then: statement 31\n"), std::string::npos);
}

// The JSON tree, read back by a parser and written in the expression
// grammar by this test's own reading, gives the expression.
std::string expression_of(const nlohmann::json& nodes, size_t id) {
  const nlohmann::json& node = nodes.at(id);
  const nlohmann::json& children = node["children"];
  const std::string kind = node["kind"];
  if (kind == "statement") return "1";
  if (kind == "statement alone") return "(" + expression_of(nodes, children[0]["node"]) + ")";
  static const std::map<std::string, std::string> kNumbers = {{"sequence", "2"},
                                                              {"if-then", "3"},
                                                              {"while loop", "4"},
                                                              {"post-tested loop", "5"},
                                                              {"if-then-else", "6"}};
  const std::string number =
      kind == "case" ? std::to_string(node["branches"].get<int>() + 4) : kNumbers.at(kind);
  std::string text = expression_of(nodes, children[0]["node"]) + "(" + number;
  for (size_t i = 1; i < children.size(); ++i) {
    const std::string part = expression_of(nodes, children[i]["node"]);
    text += kind == "sequence" ? part : "(" + part + ")";
  }
  return text + ")";
}

TEST(JsonView, TheTreeGivesTheExpressionBack) {
  std::vector<std::string> files = {"--json", kFixtures + "functions.c.cfg.dot",
                                    kFixtures + "overloads.cpp.cfg.dot"};
  for (const std::string& dump : dot_files(kFixtures + "llvm")) files.push_back(dump);
  const ProgramResult r = run_companion(files);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::istringstream lines(r.out);
  int functions = 0;
  for (std::string line; std::getline(lines, line); ++functions) {
    const nlohmann::json object = nlohmann::json::parse(line);
    const nlohmann::json& tree = object["tree"];
    EXPECT_EQ(expression_of(tree["nodes"], tree["root"]), object["expression"])
        << object["function"];
    EXPECT_EQ(object["reduced"].get<bool>(), object["left"]["arcs"].empty());
    EXPECT_EQ(object["cyclomatic"].get<int>(),
              object["arcs"].get<int>() - object["vertices"].get<int>() + 2);
  }
  EXPECT_EQ(functions, 15 + 6 + 21);
}

TEST(SummaryView, OneRowPerFunctionAlignedOrTabSeparated) {
  const std::string dump = kFixtures + "functions.c.cfg.dot";
  // do_while is reduced, but its loop was removed without text.
  const ProgramResult aligned =
      run_companion({"--summary", "-F", "if_else", "-F", "do_while", "-F", "loop_break", dump});
  EXPECT_EQ(aligned.out,
            "function    blocks  arcs  v(G)  reduced  left  dropped  depth\n"
            "if_else          7     7     2      yes     0        0      5\n"
            "do_while         6     6     2      yes     0        4      2\n"
            "loop_break       9    10     3       no     7        7      2\n");
  const ProgramResult tsv = run_companion({"--summary=tsv", "-F", "loop_break", dump});
  EXPECT_EQ(tsv.out,
            "function\tblocks\tarcs\tv(G)\treduced\tleft\tdropped\tdepth\n"
            "loop_break\t9\t10\t3\tno\t7\t7\t2\n");
}

// A tab or a line break in a name would split a record of the line views;
// each becomes a space.
TEST(LineViews, NamesWithTabsAndLineBreaksStayOnTheirLine) {
  const std::string dot = "digraph \"a\tb\nc\r\" { \"x\ny\" -> \"q\tz\"; }\n";
  for (const auto& [option, expected] : std::vector<std::pair<std::string, std::string>>{
           {"--format=dot", "a b c \tC(G): 1(21)\n"},
           {"--summary=tsv",
            "function\tblocks\tarcs\tv(G)\treduced\tleft\tdropped\tdepth\n"
            "a b c \t2\t1\t1\tyes\t0\t0\t2\n"},
           {"--tree",
            "a b c : 2 blocks, 1 arcs, v(G) 1, reduced, essential complexity 1, depth 2\n"
            "sequence at x y\n  first: statement x y\n  then: statement q z\n"}}) {
    const ProgramResult r = run_companion({option}, dot);
    EXPECT_EQ(r.out, expected) << option;
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
}

// The picture is DOT that Graphviz reads: the input's blocks and arcs, and
// the arcs left drawn again.
TEST(PictureView, IsTheInputGraphWithItsStructures) {
  const ProgramResult r =
      run_companion({"--dot", "-F", "loop_break", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.out.find("label=\"sequence at ENTRY\""), std::string::npos);
  EXPECT_NE(r.out.find("[color=red"), std::string::npos);
  struct Count : FunctionSink {
    void function(FunctionGraph&& f) override {
      vertices = f.graph.vertex_count;
      arcs = f.graph.arcs.size();
    }
    void function_failed(std::string_view, const InputError&) override {}
    uint32_t vertices = 0;
    size_t arcs = 0;
  } count;
  read_dot(r.out, {}, count);
  EXPECT_EQ(count.vertices, 9u);
  EXPECT_EQ(count.arcs, 10u + 7u);
}

TEST(PictureView, SvgIsDrawnForOneFunction) {
  char scratch[] = "/tmp/isomorfismo-svg-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string svg = std::string(scratch) + "/f.svg";
  const ProgramResult r =
      run_companion({"--svg", svg, "-F", "if_else", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
  EXPECT_NE(text.str().find("else at bb 2"), std::string::npos);  // SVG writes '-' as &#45;
  // One picture: the functions after the first are counted in one line.
  const ProgramResult three = run_companion({"--svg", svg, "-F", "if_else", "-F", "if_then", "-F",
                                             "while_loop", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(three.exit_status, 1);
  EXPECT_EQ(three.err, "isomorfismo-cfg: error: " + svg +
                           ": 2 functions after the first not drawn: --svg draws one function; "
                           "choose it with --function\n");
  // With --emit-native the graph is written and the picture drawn too.
  std::filesystem::remove(svg);
  const ProgramResult native = run_companion(
      {"--emit-native", "--svg", svg, "-F", "if_else", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(native.exit_status, 0) << native.err;
  EXPECT_EQ(native.out.rfind("7\n", 0), 0u) << native.out;
  EXPECT_TRUE(std::filesystem::exists(svg));
  std::filesystem::remove_all(scratch);
}

TEST(PictureView, SvgDeclinesAGraphTooLargeToLayOut) {
  std::string chain = "2500";
  for (int v = 1; v < 2500; ++v) chain += " " + std::to_string(v) + " " + std::to_string(v + 1);
  const ProgramResult r = run_companion({"--svg", "/tmp/never-written.svg"}, chain);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err,
            "isomorfismo-cfg: error: -: graph: 2500 blocks, too many to lay out (at most 2000); "
            "--dot writes the picture for another layout tool\n");
  EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.svg"));
}

}  // namespace

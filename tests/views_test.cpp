// End-to-end: the companion's views of the structure, on native input and on
// the compilers' dumps: the tree, its JSON, the summary and the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphviz/dot_reader.h"
#include "testkit/program.h"
#include "testkit/scratch_directory.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";

// A function's tree view up to its prime decomposition: the structure tree.
std::string structure_part(const std::string& tree) {
  const size_t primes = tree.find("\nprimes: ");
  return primes == std::string::npos ? tree : tree.substr(0, primes + 1);
}

TEST(TreeView, NamesStructuresRolesAndBlocks) {
  const ProgramResult r =
      run_companion({"--tree", "-F", "if_else", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(
      structure_part(r.out),
      "if_else: 7 blocks, 7 arcs, v(G) 2, essential complexity 1; single pass: reduced, depth 5\n"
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

// What the pass could not take apart is said: the parts it left, each with
// the structure it stands for, the arcs between them with the block of the
// input they leave, and the blocks whose text no part holds.
TEST(TreeView, SaysWhatWasLeft) {
  const ProgramResult r = run_companion({"--tree"}, "6 1 2 1 3 2 6 3 4 3 5 4 6 5 6");
  EXPECT_EQ(structure_part(r.out),
            "-: 6 blocks, 7 arcs, v(G) 3, essential complexity 1; single pass: reduced, depth 3\n"
            "sequence at 1\n"
            "  first: statement 1\n"
            "  then: if-then-else at 3\n"
            "    condition: statement 3\n"
            "    branch: statement 4\n"
            "    branch: statement 5\n"
            "    join: statement 6\n"
            "removed without text: 2\n");
  // A post-tested loop whose body is more than one statement: the body is
  // folded into 2, which is left with an arc to itself and one out, both
  // the arcs of 4, and vertex 1 keeps none of it.
  const ProgramResult loop = run_companion({"--tree"}, "5 1 2 2 3 3 4 4 2 4 5");
  EXPECT_EQ(
      structure_part(loop.out),
      "-: 5 blocks, 5 arcs, v(G) 2, essential complexity 1; single pass: not reduced, v(G) left 2, "
      "depth 1\n"
      "statement 1\n"
      "left: 3 arcs among 3 parts\n"
      "  [1] 1, in the tree above\n"
      "  [2] sequence at 2\n"
      "    first: statement 2\n"
      "    then: statement 3\n"
      "    then: statement 4\n"
      "  [3] statement 5\n"
      "  [1] -> [2]\n"
      "  [2] -> [2], from 4\n"
      "  [2] -> [3], from 4\n");
  // A part cut off from the entry: its essential complexity counts its own
  // blocks only, 2 arcs among 3 blocks.
  const ProgramResult cut_off = run_companion({"--tree"}, "6 1 2 2 6 2 5 3 5 4 5 5 4 5 3");
  EXPECT_EQ(
      structure_part(cut_off.out),
      "-: 6 blocks, 7 arcs, v(G) 3, essential complexity 1; single pass: not reduced, v(G) left 1, "
      "depth 3\n"
      "sequence at 1\n"
      "  first: statement 1\n"
      "  then: statement 2\n"
      "  then: statement 6\n"
      "left: 2 arcs among 3 parts\n"
      "  [1] statement 3\n"
      "  [2] statement 4\n"
      "  [3] if-then-else at 5\n"
      "    condition: #1 statement 5\n"
      "    branch: statement 4\n"
      "    branch: statement 3\n"
      "    join: #1 again\n"
      "  [3] -> [2], to a block the contraction removed\n"
      "  [3] -> [1], to a block the contraction removed\n");
}

// An if-then whose two successors lead to each other: the text takes for the
// body the successor that leads first to the other, the contraction the one
// that only the decision enters. The tree keeps the text's roles, says which
// join the contraction took, and the arc left points at the block it removed.
TEST(TreeView, AnIfThenReadTwoWays) {
  const std::string text_join_4 =
      "-: 4 blocks, 5 arcs, v(G) 3, essential complexity 3; single pass: not reduced, v(G) left 1, "
      "depth 3\n"
      "if-then at 1, contracted with 2 as its join\n"
      "  condition: statement 1\n"
      "  then: sequence at 2\n"
      "    first: statement 2\n"
      "    then: statement 3\n"
      "  join: statement 4\n"
      "left: 1 arcs among 2 parts\n"
      "  [1] 1, in the tree above\n"
      "  [2] 4, in the tree above\n"
      "  [1] -> [2], from 3, to a block the contraction removed\n";
  const std::string text_join_2 =
      "-: 4 blocks, 5 arcs, v(G) 3, essential complexity 3; single pass: not reduced, v(G) left 1, "
      "depth 3\n"
      "if-then at 1, contracted with 4 as its join\n"
      "  condition: statement 1\n"
      "  then: statement 4\n"
      "  join: sequence at 2\n"
      "    first: statement 2\n"
      "    then: statement 3\n"
      "left: 1 arcs among 2 parts\n"
      "  [1] 1, in the tree above\n"
      "  [2] 2, in the tree above\n"
      "  [1] -> [2], from 4, to a block the contraction removed\n";
  // The order of 1's arcs decides; the order of the others does not.
  for (const auto& [arcs, expected] :
       std::vector<std::pair<std::string, std::string>>{{"4 1 2 1 4 2 3 3 4 4 2", text_join_4},
                                                        {"4 4 2 3 4 2 3 1 2 1 4", text_join_4},
                                                        {"4 1 4 1 2 2 3 3 4 4 2", text_join_2},
                                                        {"4 1 4 4 2 1 2 3 4 2 3", text_join_2}}) {
    const ProgramResult r = run_companion({"--tree"}, arcs);
    EXPECT_EQ(structure_part(r.out), expected) << arcs;
  }
}

// A branch repeated over parallel arcs is written once and named after.
TEST(TreeView, RepeatedBranchesAreWrittenOnce) {
  const ProgramResult r = run_companion({"--tree"}, "4 1 2 1 2 1 2 2 3 4 3");
  EXPECT_EQ(structure_part(r.out),
            "-: 4 blocks, 5 arcs, v(G) 3, essential complexity 1; single pass: reduced, depth 2\n"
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

// The vertices of the nodes below `id` that `seen` has not met, marked as met.
void vertices_below(const nlohmann::json& nodes, size_t id, std::vector<char>& seen,
                    std::set<uint64_t>& vertices) {
  if (seen[id]) return;
  seen[id] = 1;
  vertices.insert(nodes.at(id)["vertex"].get<uint64_t>());
  for (const nlohmann::json& child : nodes.at(id)["children"]) {
    vertices_below(nodes, child["node"].get<size_t>(), seen, vertices);
  }
}

// Every block is in one place: in the expression (below the root), in a
// part the pass left, or removed without text.
void expect_every_block_in_one_place(const nlohmann::json& object) {
  const nlohmann::json& nodes = object["tree"]["nodes"];
  std::vector<char> seen(nodes.size(), 0);
  std::set<uint64_t> in_expression, in_parts;
  vertices_below(nodes, object["tree"]["root"], seen, in_expression);
  for (const nlohmann::json& part : object["left"]["parts"]) {
    vertices_below(nodes, part["node"], seen, in_parts);
  }
  std::vector<int> places(object["vertices"].get<size_t>() + 1, 0);
  for (const uint64_t v : in_expression) ++places[v];
  for (const uint64_t v : in_parts) places[v] += in_expression.count(v) == 0;
  for (const nlohmann::json& v : object["removed_without_text"]) ++places[v.get<size_t>()];
  for (size_t v = 1; v < places.size(); ++v) {
    EXPECT_EQ(places[v], 1) << object["function"] << " block " << object["blocks"][v - 1];
  }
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
    EXPECT_EQ(object["blocks"].size(), object["vertices"].get<size_t>());
    EXPECT_EQ(object["expression_bytes"].get<size_t>(),
              object["expression"].get<std::string>().size());
    expect_every_block_in_one_place(object);
    EXPECT_EQ(object["cyclomatic"].get<int>(),
              object["arcs"].get<int>() - object["vertices"].get<int>() + 2);
  }
  EXPECT_EQ(functions, 15 + 6 + 21);
}

// An expression longer than the limit is left out of the JSON, its length
// kept: the tree beside it says the same in linear size.
TEST(JsonView, LeavesOutAnExpressionLongerThanTheLimit) {
  const std::string loop = "4 1 2 2 3 3 2 2 4";  // C(G): 1(21(4(1)(1)))
  for (const auto& [limit, written] :
       std::vector<std::pair<std::string, bool>>{{"--expression-limit=14", true},
                                                 {"--expression-limit=13", false},
                                                 {"--expression-limit=none", true},
                                                 {"--expression-limit=0", false}}) {
    const ProgramResult r = run_companion({"--json", limit}, loop);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const nlohmann::json object = nlohmann::json::parse(r.out);
    EXPECT_EQ(object["expression_bytes"], 14) << limit;
    if (written) {
      EXPECT_EQ(object["expression"], "1(21(4(1)(1)))") << limit;
    } else {
      EXPECT_TRUE(object["expression"].is_null()) << limit;
    }
  }
}

TEST(SummaryView, OneRowPerFunctionAlignedOrTabSeparated) {
  const std::string dump = kFixtures + "functions.c.cfg.dot";
  // do_while is reduced, but its loop was removed without text; loop_break
  // is unstructured, its largest unnamed prime of 5 blocks.
  const ProgramResult aligned =
      run_companion({"--summary", "-F", "if_else", "-F", "do_while", "-F", "loop_break", dump});
  EXPECT_EQ(
      aligned.out,
      "function    blocks  arcs  v(G)  ev     unnamed  reduced  left  dropped  depth  source\n"
      "if_else          7     7     2   1           -      yes     0        0      5  -\n"
      "do_while         6     6     2   1           -      yes     0        4      2  -\n"
      "loop_break       9    10     3   3  Prime[5,6]       no     7        0      2  -\n");
  const ProgramResult tsv = run_companion({"--summary=tsv", "-F", "loop_break", dump});
  EXPECT_EQ(tsv.out,
            "function\tblocks\tarcs\tv(G)\tev\tunnamed\treduced\tleft\tdropped\tdepth\tsource\n"
            "loop_break\t9\t10\t3\t3\tPrime[5,6]\tno\t7\t0\t2\t-\n");
  // The aligned name column stops growing at 60: a longer name is cut there,
  // and written whole in the tab-separated form.
  const std::string name(100, 'n');
  const std::string graph = "digraph " + name + " { a -> b }\n";
  EXPECT_EQ(run_companion({"--summary"}, graph).out,
            "function" + std::string(52, ' ') +
                "  blocks  arcs  v(G)  ev  unnamed  reduced  left  dropped  depth  source\n" +
                name.substr(0, 57) +
                "...       2     1     1   1        -      yes     0        0  "
                "    2  -\n");
  EXPECT_EQ(run_companion({"--summary=tsv"}, graph).out,
            "function\tblocks\tarcs\tv(G)\tev\tunnamed\treduced\tleft\tdropped\tdepth\tsource\n" +
                name + "\t2\t1\t1\t1\t-\tyes\t0\t0\t2\t-\n");
}

// --sort orders the rows, the largest first and ties in the input's order,
// and --top keeps the first; both apply to the tab-separated rows too.
TEST(SummaryView, SortedAndCut) {
  const std::string dump = kFixtures + "functions.c.cfg.dot";
  const auto names = [&](std::vector<std::string> options) {
    options.push_back(dump);
    const ProgramResult r = run_companion(options);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line, list;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      list += (list.empty() ? "" : " ") + line.substr(0, line.find_first_of(" \t"));
    }
    return list;
  };
  EXPECT_EQ(names({"--summary", "--sort=ev", "--top=3"}), "loop_break early_return straight_line");
  EXPECT_EQ(names({"--summary=tsv", "--sort", "v", "--top", "2"}), "switch_case loop_break");
  EXPECT_EQ(names({"--summary", "--sort=name", "--top=2"}), "do_while early_return");
  EXPECT_EQ(names({"--summary=tsv", "--sort=unnamed", "--top=2"}), "early_return loop_break");
  EXPECT_EQ(names({"--summary", "--top=1"}), "straight_line");
  for (const std::string bad : {"--sort=size", "--top=0"}) {
    EXPECT_EQ(run_companion({"--summary", bad, dump}).exit_status, 2) << bad;
  }
  const ProgramResult alone = run_companion({"--sort=ev", dump});
  EXPECT_EQ(alone.exit_status, 2);
  EXPECT_NE(alone.err.find("--sort and --top order the rows of --summary"), std::string::npos);
}

// A tab or a line break in a name would split a record of the line views;
// each becomes a space.
TEST(LineViews, NamesWithTabsAndLineBreaksStayOnTheirLine) {
  const std::string dot = "digraph \"a\tb\nc\r\" { \"x\ny\" -> \"q\tz\"; }\n";
  for (const auto& [option, expected] : std::vector<std::pair<std::string, std::string>>{
           {"--format=dot", "a b c \tC(G): 1(21)\n"},
           {"--summary=tsv",
            "function\tblocks\tarcs\tv(G)\tev\tunnamed\treduced\tleft\tdropped\tdepth\tsource\n"
            "a b c \t2\t1\t1\t1\t-\tyes\t0\t0\t2\t-\n"},
           {"--primes", "a b c \tP1@\"x\\ny\"\tev 1\n"},
           {"--tree",
            "a b c : 2 blocks, 1 arcs, v(G) 1, essential complexity 1; single pass: reduced, depth "
            "2\n"
            "sequence at x y\n  first: statement x y\n  then: statement q z\n"
            "primes: P1@\"x\\ny\"\n  P1 at x y\n"}}) {
    const ProgramResult r = run_companion({option}, dot);
    EXPECT_EQ(r.out, expected) << option;
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
}

// The picture is DOT that Graphviz reads: the input's blocks and arcs, those
// behind the arcs left in red.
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
  EXPECT_EQ(count.arcs, 10u);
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

namespace {

// A dump made with -lineno names each block's lines, and every view shows
// them where it names the block: gcc's and, with -g, LLVM's bitcode alike.
TEST(Locations, CompilersLinesReachEveryView) {
  if (std::system("command -v gcc >/dev/null && command -v clang >/dev/null") != 0) {
    GTEST_SKIP() << "no gcc or clang";
  }
  const ScratchDirectory scratch;
  const std::string& dir = scratch.path();
  std::filesystem::copy_file(kFixtures + "functions.c", dir + "/functions.c");
  const std::string compile = "cd " + dir +
                              " && gcc -O0 -c -fdump-tree-cfg-graph-lineno functions.c"
                              " && clang -O0 -g -emit-llvm -c -o functions.bc functions.c";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  const std::string gcc = dir + "/functions.c.015t.cfg.dot";

  const nlohmann::json if_else =
      nlohmann::json::parse(run_companion({"--json", "-F", "if_else", gcc}).out);
  EXPECT_EQ(if_else["location"], nlohmann::json::parse(R"({"file":"functions.c","line":17})"));
  EXPECT_EQ(if_else["blocks"][2], "bb 3");
  EXPECT_EQ(if_else["lines"][2],
            nlohmann::json::parse(R"({"file":"functions.c","first":18,"last":18})"));
  EXPECT_TRUE(if_else["lines"][0].is_null());  // ENTRY has no statement
  EXPECT_NE(run_companion({"--tree", "-F", "if_else", gcc})
                .out.find("    branch: statement bb 3 (functions.c:18)\n"),
            std::string::npos);
  EXPECT_NE(run_companion({"--summary", "-F", "if_else", gcc}).out.find("  functions.c:17\n"),
            std::string::npos);
  EXPECT_NE(
      run_companion({"--dot", "-F", "if_else", gcc}).out.find("label=\"bb 3\\nfunctions.c:18\""),
      std::string::npos);

  // LLVM knows where the function begins.
  const nlohmann::json llvm =
      nlohmann::json::parse(run_companion({"--json", "-F", "if_else", dir + "/functions.bc"}).out);
  EXPECT_EQ(llvm["location"]["line"], 15);
  EXPECT_EQ(llvm["lines"][0]["first"], 15);
}

}  // namespace

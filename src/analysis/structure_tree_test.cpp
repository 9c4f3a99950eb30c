// Unit tests of the structure tree: its nodes and roles, shared parts, and the
// tree written back in the expression grammar, byte for byte.
#include "analysis/structure_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/graph_analysis.h"
#include "io/input_error.h"
#include "io/native_reader.h"
#include "io/number_scanner.h"
#include "testkit/capped_sink.h"
#include "testkit/tree_expression.h"
#include "text/text.h"

namespace {

constexpr size_t kCap = 1 << 20;

struct Decomposed {
  std::string expression;
  std::string from_tree;
  std::string outline;  // every node below the root, "kind@vertex(role child, ...)"
  size_t depth;
};

NativeGraph read_input(const std::string& input) {
  MemorySource source(input);
  NumberScanner scanner(source);
  return read_native_graph(scanner);
}

// A native input decomposed, every structure reported to the tree.
struct Analysed {
  explicit Analysed(const std::string& input)
      : read(read_input(input)),
        tree(read.graph.vertex_count),
        analysis(std::move(read.graph), RunMemory::frugal(), GraphEnd::kRelease, &tree) {}
  NativeGraph read;
  StructureTree tree;
  const GraphAnalysis analysis;
};

Decomposed decompose(const std::string& input) {
  Analysed analysed(input);
  StructureTree& tree = analysed.tree;
  const GraphAnalysis& analysis = analysed.analysis;
  Decomposed d;
  d.expression =
      first_bytes(kCap, [&](BufferedWriter& out) { write_text(analysis.expression(), out); });
  const uint32_t root = tree.node_of(1);
  d.from_tree =
      first_bytes(kCap, [&](BufferedWriter& out) { write_tree_expression(tree, root, out); });
  for (const uint32_t id : tree.below(root)) {
    const StructureTree::Node& n = tree.node(id);
    if (!d.outline.empty()) d.outline += " ";
    d.outline += std::string(kind_words(n.kind)) + "@" + std::to_string(n.vertex);
    if (tree.children(id).empty()) continue;
    d.outline += "(";
    bool first = true;
    for (const StructureTree::Child& c : tree.children(id)) {
      d.outline += (first ? "" : ",") + std::string(role_words(c.role)) + " " +
                   std::string(kind_words(tree.node(c.node).kind)) + "@" +
                   std::to_string(tree.node(c.node).vertex);
      first = false;
    }
    d.outline += ")";
  }
  d.depth = tree.depth(root);
  return d;
}

TEST(StructureTree, NodesNameTheStructuresAndTheirPartsRoles) {
  // A statement, an if-then-else, a statement, a while loop.
  const Decomposed d = decompose("8 1 2 2 3 2 4 3 5 4 5 5 6 6 7 7 6 6 8");
  EXPECT_EQ(d.expression, "1(21(6(1)(1)(1(21(4(1)(1))))))");
  EXPECT_EQ(d.from_tree, d.expression);
  // Children before parents; statements once each.
  EXPECT_EQ(d.outline,
            "statement@1 statement@2 statement@3 statement@4 statement@5 statement@6 "
            "statement@7 statement@8 "
            "while loop@6(condition statement@6,body statement@7,exit statement@8) "
            "sequence@5(first statement@5,then while loop@6) "
            "if-then-else@2(condition statement@2,branch statement@3,branch statement@4,"
            "join sequence@5) "
            "sequence@1(first statement@1,then if-then-else@2)");
  EXPECT_EQ(d.depth, 5u);  // sequence, if-then-else, sequence, while loop, statement
}

TEST(StructureTree, APostTestedLoopHasItsBodyTestAndExit) {
  const Decomposed d = decompose("4 1 2 2 3 3 2 3 4");
  EXPECT_EQ(d.expression, "1(21(5(1)(1)))");
  EXPECT_EQ(d.from_tree, d.expression);
  EXPECT_NE(
      d.outline.find("post-tested loop@2(body statement@2,test statement@3,exit statement@4)"),
      std::string::npos)
      << d.outline;
}

// A case of many branches over parallel arcs repeats one branch: the tree
// holds it once, so it stays small while the text repeats it.
TEST(StructureTree, RepeatedBranchesAreOneNode) {
  std::string input = "4";
  for (int k = 0; k < 1000; ++k) input += " 1 2";
  input += " 2 3 4 3";
  Analysed analysed(input);
  StructureTree& tree = analysed.tree;
  const uint32_t root = tree.node_of(1);
  EXPECT_EQ(tree.below(root).size(), 4u);  // the case, its condition, its branch, its join
  EXPECT_EQ(tree.node(root).kind, StructureKind::kCase);
  EXPECT_EQ(tree.branches(root), 1000u);
}

// The tree written back gives the expression for every input of the fuzz
// corpus: the shipped examples, the end-to-end tables, the hostile and the
// adversarial shapes.
TEST(StructureTree, WrittenBackItIsTheExpressionForTheWholeCorpus) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(ISOMORFISMO_SOURCE_DIR "/fuzz/corpus")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Decomposed d;
    try {
      d = decompose(text.str());
    } catch (const InputError&) {
      continue;  // rejected input has no expression
    }
    EXPECT_EQ(d.from_tree, d.expression) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 80);
}

}  // namespace

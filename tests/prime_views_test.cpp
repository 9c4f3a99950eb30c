// End-to-end: the companion's prime decomposition in its views: the golden
// table through the line and JSON, the JSON tree written back by this
// test's own reading, compound conditions folded or not, the tree view's
// causes and notes, and the picture Graphviz reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphviz/dot_reader.h"
#include "testkit/compiled_modules.h"
#include "testkit/program.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";

struct GoldenCase {
  const char* name;
  const char* input;
  const char* line;  // raw: compound conditions as the blocks they are
  int essential;
  const char* anchored = "";
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// The theory's golden cases; the inputs are native graphs, blocks numbered.
const GoldenCase kGolden[] = {
    {"torn", "10 1 2 2 3 3 4 4 5 4 6 5 3 6 7 7 6 7 3 3 8 8 9 8 10 9 10", "P2; D2(D1(D3)); D0", 1,
     "P2@1; D2@3(D1@4(D3@6)); D0@8"},
    {"one_arc", "2 1 2", "P1", 1},
    {"three_arcs", "4 1 2 2 3 3 4", "P3", 1},
    {"if_then", "3 1 2 1 3 2 3", "D0", 1},
    {"if_then_else", "4 1 2 1 3 2 4 3 4", "D1", 1},
    {"while_start_reentered", "3 1 2 2 1 1 3", "D2", 1},
    {"repeat_until", "3 1 2 2 1 2 3", "D3", 1},
    {"exit_in_the_middle", "4 1 2 2 3 3 1 2 4", "D4", 2},
    {"two_exits", "4 1 2 2 3 3 1 1 4 2 4", "L2", 3},
    {"two_exits_body_between_tests", "4 1 2 1 4 2 3 3 1 3 4", "Prime[4,5]", 3},
    {"case_of_three", "5 1 2 1 3 1 4 2 5 3 5 4 5", "C3", 1},
    {"nesting_inside_a_sequence", "6 1 2 2 3 2 5 3 4 4 3 3 5 5 6", "P1; D0(D2); P1", 1},
    {"sequence_inside_a_loop", "5 1 2 2 3 3 4 3 1 4 1 1 5", "D2(P1; D0)", 1},
    {"if_then_on_the_start_slot", "5 1 4 1 2 4 2 2 3 3 1 2 5", "D4(D0, P1)", 2, "D4@1(D0@1, P1@3)"},
    {"branch_into_a_loop", "4 1 2 1 3 2 3 3 2 3 4", "Prime[4,5]", 3},
    {"and_condition", "5 1 2 1 4 2 3 2 4 3 5 4 5", "Prime[5,6]", 3},
    {"if_then_around_and_condition", "7 1 2 1 7 2 3 2 5 3 4 3 5 4 6 5 6 6 7", "D0(Prime[5,6]; P1)",
     4},
    {"while_break_after_a_statement", "6 1 2 2 3 2 6 3 4 3 5 5 2 4 6", "P1; Prime[5,6]", 3},
    {"one_block_do_while", "4 1 2 2 3 3 3 3 4", "P2; D3", 1, "P2@1; D3@3"},
    {"two_labels_one_block", "5 1 2 1 2 1 3 2 4 3 4 4 5", "D1; P1", 1},
    {"two_blocks_without_successors", "4 1 2 1 3 2 4", "D1(P2)", 1},
    {"loop_that_never_exits", "3 1 2 2 3 3 2", "P1; D2", 1},
    {"unreachable_block_and_closed_self_loop", "6 1 2 2 3 4 3 2 5 5 5", "P1; D0(D2)", 1,
     "P1@1; D0@2(D2@5)"},
    {"a_single_block", "1", "P1", 1},
};

// The line of a JSON tree, by this test's reading of the notation: a
// sequence's parts joined by "; ", a run of P1s as Pn; a prime by its name,
// or Prime[k,a], with its children in parentheses: those of D0, D2, D3 and
// L2 unless P1, D4's both unless both are P1, the others' non-P1 children
// in byte order of their text, equal texts in block order.
struct TreeText {
  const nlohmann::json& nodes;
  bool anchored;
  std::map<std::string, size_t> order;  // block name -> its place in block order

  std::string at(const nlohmann::json& node) const {
    if (!anchored) return "";
    const std::string entry = node["entry"];
    const bool plain = std::all_of(entry.begin(), entry.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) ||
             std::string("_.%$-").find(c) != std::string::npos;
    });
    return "@" + (plain && !entry.empty() ? entry : nlohmann::json(entry).dump());
  }
  bool is_p1(size_t id) const { return nodes.at(id)["kind"] == "P1"; }

  std::string text(size_t id) const {
    const nlohmann::json& node = nodes.at(id);
    if (node["kind"] == "P1") return "P1" + at(node);
    if (node["kind"] == "sequence") {
      std::string line;
      const nlohmann::json& parts = node["parts"];
      for (size_t i = 0; i < parts.size();) {
        if (!line.empty()) line += "; ";
        if (!is_p1(parts[i])) {
          line += text(parts[i++]);
          continue;
        }
        const size_t first = i;
        while (i < parts.size() && is_p1(parts[i])) ++i;
        line += "P" + std::to_string(i - first) + at(nodes.at(parts[first].get<size_t>()));
      }
      return line;
    }
    const std::string head = node["name"].is_null()
                                 ? "Prime[" + std::to_string(node["nodes"].get<int>()) + "," +
                                       std::to_string(node["arcs"].get<int>()) + "]"
                                 : node["name"].get<std::string>();
    std::vector<size_t> slots;
    for (const nlohmann::json& slot : node["slots"]) slots.push_back(slot["node"]);
    std::vector<std::string> children;
    const bool positional = head == "D4";
    const bool any = std::any_of(slots.begin(), slots.end(), [&](size_t s) { return !is_p1(s); });
    if (positional && any) {
      for (const size_t s : slots) children.push_back(text(s));
    } else if (!positional) {
      std::vector<std::pair<std::string, size_t>> texts;
      for (const size_t s : slots) {
        if (is_p1(s)) continue;
        texts.push_back({text(s), order.at(nodes.at(s)["entry"])});
      }
      std::stable_sort(texts.begin(), texts.end());
      for (const auto& t : texts) children.push_back(t.first);
    }
    std::string line = head + at(node);
    for (size_t i = 0; i < children.size(); ++i) line += (i == 0 ? "(" : ", ") + children[i];
    return children.empty() ? line : line + ")";
  }
};

void expect_tree_gives_lines(const nlohmann::json& object) {
  const nlohmann::json& primes = object["primes"];
  std::map<std::string, size_t> order;
  for (size_t i = 0; i < object["blocks"].size(); ++i) order.emplace(object["blocks"][i], i);
  order.emplace("(end)", order.size());
  const nlohmann::json& nodes = primes["tree"]["nodes"];
  const size_t root = primes["tree"]["root"];
  EXPECT_EQ(root, nodes.size() - 1);
  EXPECT_EQ((TreeText{nodes, false, order}.text(root)), primes["text"]) << object["function"];
  EXPECT_EQ((TreeText{nodes, true, order}.text(root)), primes["anchored"]) << object["function"];
  // ev from the tree: 1 + the sum of v - 1 over the primes not reduced.
  std::vector<bool> reduced(nodes.size(), true);
  int64_t essential = 1;
  for (size_t id = 0; id < nodes.size(); ++id) {
    const nlohmann::json& node = nodes[id];
    const auto children_reduced = [&](const char* key, const char* inner) {
      bool all = true;
      for (const nlohmann::json& c : node[key]) {
        all = all && reduced[inner == nullptr ? c.get<size_t>() : c[inner].get<size_t>()];
      }
      return all;
    };
    if (node["kind"] == "sequence") reduced[id] = children_reduced("parts", nullptr);
    if (node["kind"] != "prime") continue;
    const std::string name = node["name"].is_null() ? "" : node["name"].get<std::string>();
    const bool reducible = name == "D0" || name == "D1" || name == "D2" || name == "D3" ||
                           (name.size() > 1 && name[0] == 'C');
    reduced[id] = reducible && children_reduced("slots", "node");
    if (!reduced[id]) essential += node["v"].get<int64_t>() - 1;
  }
  EXPECT_EQ(essential, primes["essential"]) << object["function"];
  EXPECT_EQ(primes["structured"], essential == 1);
  EXPECT_LE(primes["essential"].get<int64_t>(), primes["cyclomatic"].get<int64_t>());
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
  std::vector<nlohmann::json> objects;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  return objects;
}

class PrimesGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(PrimesGolden, LineAndJson) {
  const GoldenCase& c = GetParam();
  const ProgramResult line = run_companion({"--primes", "--no-fold-conditions"}, c.input);
  EXPECT_EQ(line.exit_status, 0) << line.err;
  const std::string anchored = line.out.substr(0, line.out.find('\t'));
  EXPECT_EQ(line.out, anchored + "\tev " + std::to_string(c.essential) + "\n");
  if (*c.anchored != '\0') {
    EXPECT_EQ(anchored, c.anchored);
  }
  const ProgramResult json = run_companion({"--json", "--no-fold-conditions"}, c.input);
  ASSERT_EQ(json.exit_status, 0) << json.err;
  const std::vector<nlohmann::json> objects = json_lines(json.out);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]["primes"]["text"], c.line);
  EXPECT_EQ(objects[0]["primes"]["anchored"], anchored);
  EXPECT_EQ(objects[0]["primes"]["essential"], c.essential);
  expect_tree_gives_lines(objects[0]);
}

INSTANTIATE_TEST_SUITE_P(Primes, PrimesGolden, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<GoldenCase>& p) {
                           return std::string(p.param.name);
                         });

// A compiled `if (a && b)`: folded, one decision, structured, the chain
// recorded; not folded, the prime the compiler's blocks make.
TEST(PrimesViews, CompoundConditionsFoldedByDefault) {
  const std::string and_condition = "5 1 2 1 4 2 3 2 4 3 5 4 5";
  const std::vector<nlohmann::json> folded =
      json_lines(run_companion({"--json"}, and_condition).out);
  ASSERT_EQ(folded.size(), 1u);
  EXPECT_EQ(folded[0]["primes"]["text"], "D1");
  EXPECT_EQ(folded[0]["primes"]["essential"], 1);
  EXPECT_EQ(folded[0]["primes"]["conditions"],
            nlohmann::json::parse(R"([{"blocks": ["1", "2"]}])"));
  EXPECT_EQ(run_companion({"--primes"}, and_condition).out, "D1@1\tev 1\n");
  EXPECT_EQ(run_companion({"--primes", "--no-fold-conditions"}, and_condition).out,
            "Prime[5,6]@1\tev 3\n");
  const ProgramResult tree = run_companion({"--tree"}, and_condition);
  EXPECT_NE(tree.out.find("\n  condition folded at 1: 1, 2\n"), std::string::npos) << tree.out;
}

// Every function of the compilers' dumps: its JSON tree gives its lines
// back, and its essential complexity.
TEST(PrimesViews, EveryFixtureFunctionsTreeGivesItsLines) {
  std::vector<std::string> args = {"--json", kFixtures + "functions.c.cfg.dot",
                                   kFixtures + "overloads.cpp.cfg.dot"};
  for (const std::string& dump : dot_files(kFixtures + "llvm")) args.push_back(dump);
  for (const bool fold : {true, false}) {
    std::vector<std::string> options = args;
    if (!fold) options.push_back("--no-fold-conditions");
    const ProgramResult r = run_companion(options);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const std::vector<nlohmann::json> objects = json_lines(r.out);
    EXPECT_GT(objects.size(), 20u);
    for (const nlohmann::json& object : objects) expect_tree_gives_lines(object);
  }
}

// The tree view names each unnamed prime's causes with their blocks and
// arcs, and what the input rules changed.
TEST(PrimesViews, TreeSaysWhyAndWhatChanged) {
  const ProgramResult r = run_companion({"--tree", "-F", "loop_break", "-F", "infinite_loop", "-F",
                                         "do_while", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  const auto section = [&](const std::string& function) {
    const size_t start = r.out.find("primes: ", r.out.find(function + ": "));
    return r.out.substr(start, r.out.find("\n\n", start) - start + 1);
  };
  // while (n > 0) { if (s > 100) break; ... }: the loop has two exits.
  EXPECT_EQ(section("loop_break"),
            "primes: P2@ENTRY; Prime[5,6]@\"bb 6\"; P2@\"bb 7\"\n"
            "  sequence at ENTRY\n"
            "    P2 at ENTRY\n"
            "    Prime[5,6], unstructured: 5 blocks, 6 arcs, at bb 6\n"
            "      because: a loop left by several exits: bb 6, bb 3; arcs bb 6 -> bb 7, "
            "bb 3 -> bb 4\n"
            "    P2 at bb 7\n");
  // for (;;) { if ... else ... }: a while loop around the if-then-else,
  // whose way out the rules added before its decision.
  EXPECT_EQ(section("infinite_loop"),
            "primes: P1@ENTRY; D2@\"bb 2\"(D1@\"bb 2\"; P1@\"bb 5\")\n"
            "  sequence at ENTRY\n"
            "    P1 at ENTRY\n"
            "    D2, while, at bb 2\n"
            "      at bb 2: sequence at bb 2\n"
            "        D1, if-then-else, at bb 2\n"
            "        P1 at bb 5\n"
            "  note: blocks no path from the entry reaches, dropped: EXIT\n"
            "  note: a loop that never exits, given a way from its entry to the end: bb 2, bb 3, "
            "bb 4, bb 5; arcs bb 2 -> (end)\n");
  // gcc's one-block do-while: the block split into its body and its test.
  EXPECT_NE(section("do_while")
                .find("\n  note: blocks with an arc to themselves, each split into "
                      "a body and a test: bb 3\n"),
            std::string::npos)
      << section("do_while");
}

// --dot --primes: the graph decomposed, one cluster a prime, Graphviz reads
// it, each vertex once; the arcs of a cause red.
TEST(PrimesViews, PictureHasAClusterAPrime) {
  const ProgramResult r = run_companion({"--dot", "--primes", "-F", "nested_loops", "-F",
                                         "loop_break", kFixtures + "functions.c.cfg.dot"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  CollectedFunctions read;
  read_dot(r.out, {}, read);
  ASSERT_EQ(read.failures, std::vector<std::string>{});
  ASSERT_EQ(read.functions.size(), 2u);
  // In the dump's order: loop_break, then nested_loops, P2; D2(P1; D2; P1);
  // P2, two primes over its 10 blocks.
  EXPECT_EQ(read.functions[1].name, "nested_loops");
  EXPECT_EQ(read.functions[1].graph.vertex_count, 10u);
  const size_t second = r.out.find("digraph \"nested_loops\"");
  const std::string broken = r.out.substr(0, second);
  const std::string nested = r.out.substr(second);
  size_t clusters = 0;
  for (size_t at = nested.find("subgraph cluster_"); at != std::string::npos;
       at = nested.find("subgraph cluster_", at + 1)) {
    ++clusters;
  }
  EXPECT_EQ(clusters, 2u);
  EXPECT_NE(nested.find("label=\"D2, while\""), std::string::npos);
  EXPECT_NE(broken.find("label=\"Prime[5,6], unstructured: 5 blocks, 6 arcs\\na loop left by "
                        "several exits\""),
            std::string::npos)
      << broken;
  EXPECT_NE(broken.find("[color=red, penwidth=2.5]"), std::string::npos);
}

}  // namespace

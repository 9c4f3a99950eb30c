#include "output/picture.h"

#include <vector>

#include "output/tree_view.h"

namespace {

// A DOT string, quotes included.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string vertex_id(uint32_t v) { return "v" + std::to_string(v); }

}  // namespace

void write_picture(const FunctionResult& r, BufferedWriter& out) {
  const StructureTree& tree = *r.tree;
  const FunctionFacts& facts = *r.facts;
  const uint32_t n = r.vertices;
  std::vector<char> removed(size_t{n} + 1, 0);
  for (const uint32_t v : facts.removed_without_text) removed[v] = 1;
  const auto write_vertex = [&](uint32_t v) {
    const std::string attributes =
        removed[v] ? "label=" + quoted(r.block(v) + "\n(removed)") +
                         ", style=dashed, color=red, fontcolor=red"
                   : "label=" + quoted(r.block(v)) + (v == 1 ? ", peripheries=2" : "");
    out.write("  " + vertex_id(v) + " [" + attributes + "];\n");
  };

  out.write("digraph " + quoted(r.title()) + " {\n");
  out.write("  graph [fontname=\"Helvetica\", fontsize=10, labeljust=l];\n");
  // A legend, since labels on the arcs left would cost the layout dearly.
  std::string legend = r.title();
  if (!facts.reduced()) legend += "\nred: the arcs the decomposition left";
  if (!facts.removed_without_text.empty()) legend += "\ndashed: blocks the expression leaves out";
  out.write("  label=" + quoted(legend) + ";\n  labelloc=t;\n");
  out.write("  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n");
  out.write("  edge [fontname=\"Helvetica\", fontsize=9];\n");
  // The structures as nested clusters, each node where it is first met. A
  // sequence whose next part is a sequence goes on in the same cluster: a
  // row of statements is one cluster, not one inside the other.
  std::vector<char> drawn_node(tree.size(), 0);
  std::vector<char> drawn_vertex(size_t{n} + 1, 0);
  constexpr uint32_t kClose = StructureTree::kNone;
  struct Step {
    uint32_t node;
    bool continues_sequence;
  };
  std::vector<Step> stack{{r.root, false}};
  size_t clusters = 0;
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (step.node == kClose) {
      out.write("  }\n");
      continue;
    }
    if (drawn_node[step.node]) continue;
    drawn_node[step.node] = 1;
    const StructureTree::Node& node = tree.node(step.node);
    if (node.kind == StructureKind::kStatement) {
      if (!drawn_vertex[node.vertex]) write_vertex(node.vertex);
      drawn_vertex[node.vertex] = 1;
      continue;
    }
    const auto kids = tree.children(step.node);
    const bool sequence = node.kind == StructureKind::kSequence;
    if (node.kind != StructureKind::kAlone && !step.continues_sequence) {
      out.write("  subgraph cluster_" + std::to_string(++clusters) + " {\n");
      out.write("  label=" + quoted(node_words(r, step.node)) + ";\n");
      stack.push_back({kClose, false});
    }
    for (size_t i = kids.size(); i-- > 0;) {
      const bool next_in_row = sequence && kids[i].role == PartRole::kThen &&
                               tree.node(kids[i].node).kind == StructureKind::kSequence;
      stack.push_back({kids[i].node, next_in_row});
    }
  }
  for (uint32_t v = 1; v <= n; ++v) {
    if (!drawn_vertex[v]) write_vertex(v);
  }
  for (const Arc& arc : r.input->arcs) {
    out.write("  " + vertex_id(arc.from) + " -> " + vertex_id(arc.to) + ";\n");
  }
  for (const auto& [from, to] : facts.left_arcs) {
    out.write("  " + vertex_id(from) + " -> " + vertex_id(to) +
              " [color=red, penwidth=2.5, constraint=false];\n");
  }
  out.write("}\n");
}

std::string picture_of(const FunctionResult& result) {
  StringSink sink;
  BufferedWriter out(sink);
  write_picture(result, out);
  out.flush();
  return sink.text();
}

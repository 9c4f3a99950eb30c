#include "output/picture.h"

#include <vector>

#include "output/display_name.h"
#include "output/prime_picture.h"
#include "output/structure_words.h"
#include "output/text_escapes.h"

namespace {

std::string vertex_id(uint32_t v) { return "v" + std::to_string(v); }

// Which input arcs are behind the arcs left, by position: the arcs that a
// part's block of the input has to the targets of the part's arcs.
// Each input arc and each arc left is looked at a bounded number of times.
std::vector<char> arcs_behind_left(const FunctionAnalysis& r) {
  const Leftover& left = r.leftover();
  const auto& arcs = r.graph().arcs;
  const uint32_t n = r.vertices();
  // The arcs left of each part, by tail: they are in vertex order.
  std::vector<uint32_t> first_left(size_t{n} + 2, 0);
  for (const Leftover::Arc& arc : left.arcs) ++first_left[arc.from + 1];
  for (uint32_t v = 1; v <= n + 1; ++v) first_left[v] += first_left[v - 1];
  // The input arcs by tail, in input order.
  std::vector<uint32_t> first_input(size_t{n} + 2, 0);
  for (const Arc& arc : arcs) ++first_input[arc.from + 1];
  for (uint32_t v = 1; v <= n + 1; ++v) first_input[v] += first_input[v - 1];
  std::vector<uint32_t> by_tail(arcs.size());
  std::vector<uint32_t> next = first_input;
  for (uint32_t i = 0; i < arcs.size(); ++i) by_tail[next[arcs[i].from]++] = i;

  std::vector<uint32_t> led_to(size_t{n} + 1, 0);  // the part whose arcs lead there
  std::vector<char> behind(arcs.size(), 0);
  for (const Leftover::Part& part : left.parts) {
    for (uint32_t k = first_left[part.vertex]; k < first_left[part.vertex + 1]; ++k) {
      led_to[left.arcs[k].to] = part.vertex;
    }
    for (uint32_t k = first_input[part.input_from]; k < first_input[part.input_from + 1]; ++k) {
      if (led_to[arcs[by_tail[k]].to] == part.vertex) behind[by_tail[k]] = 1;
    }
  }
  return behind;
}

}  // namespace

void write_picture(const FunctionAnalysis& r, BufferedWriter& out) {
  const StructureTree& tree = r.tree();
  const Leftover& left = r.leftover();
  const uint32_t n = r.vertices();
  const auto write_vertex = [&](uint32_t v) {
    const bool removed = left.place[v - 1] == BlockPlace::kRemoved;
    std::string text(r.block(v));
    if (const std::string lines = shown_lines(r.lines_of(v)); !lines.empty()) text += "\n" + lines;
    const std::string attributes =
        removed ? "label=" + dot_string(text + "\n(removed)") +
                      ", style=dashed, color=red, fontcolor=red"
                : "label=" + dot_string(text) + (v == 1 ? ", peripheries=2" : "");
    out.write("  " + vertex_id(v) + " [" + attributes + "];\n");
  };

  out.write("digraph " + dot_string(r.title()) + " {\n");
  out.write("  graph [fontname=\"Helvetica\", fontsize=10, labeljust=l];\n");
  // A legend, since labels on the arcs left would cost the layout dearly.
  std::string legend(r.title());
  if (!left.reduced()) legend += "\nred: the arcs the decomposition left";
  if (!left.removed_without_text.empty()) legend += "\ndashed: blocks the expression leaves out";
  out.write("  label=" + dot_string(legend) + ";\n  labelloc=t;\n");
  out.write("  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n");
  out.write("  edge [fontname=\"Helvetica\", fontsize=9];\n");

  // The structures as nested clusters, each node where it is first met: the
  // tree of vertex 1, then each part the pass left. A row of sequences is
  // one cluster, not one inside the other.
  std::vector<uint32_t> roots{r.root()};
  for (const Leftover::Part& part : left.parts) {
    if (left.place[part.vertex - 1] == BlockPlace::kLeft) roots.push_back(part.node);
  }
  const std::vector<uint32_t>& parents = left.parents;
  std::vector<char> drawn_node(tree.size(), 0);
  std::vector<char> drawn_vertex(size_t{n} + 1, 0);
  constexpr uint32_t kClose = StructureTree::kNone;
  size_t clusters = 0;
  for (size_t i = 0; i < roots.size(); ++i) {
    std::vector<uint32_t> stack{roots[i]};
    const std::string prefix = i == 0 ? "" : "left: ";
    while (!stack.empty()) {
      const uint32_t id = stack.back();
      stack.pop_back();
      if (id == kClose) {
        out.write("  }\n");
        continue;
      }
      if (drawn_node[id]) continue;
      drawn_node[id] = 1;
      const StructureTree::Node& node = tree.node(id);
      if (node.kind == StructureKind::kStatement) {
        if (!drawn_vertex[node.vertex]) write_vertex(node.vertex);
        drawn_vertex[node.vertex] = 1;
        continue;
      }
      if (node.kind != StructureKind::kAlone) {
        out.write("  subgraph cluster_" + std::to_string(++clusters) + " {\n");
        out.write("  label=" + dot_string((id == roots[i] ? prefix : "") + node_words(r, id)) +
                  ";\n");
        stack.push_back(kClose);
      }
      const std::vector<StructureTree::Child> row = row_of(tree, id, parents);
      for (size_t k = row.size(); k-- > 0;) stack.push_back(row[k].node);
    }
  }
  for (uint32_t v = 1; v <= n; ++v) {
    if (!drawn_vertex[v]) write_vertex(v);
  }
  // The input arcs, those behind an arc left in red: the arcs of a part's
  // block of the input to where the part's arcs lead.
  const std::vector<char> behind_left = arcs_behind_left(r);
  const auto& arcs = r.graph().arcs;
  for (size_t i = 0; i < arcs.size(); ++i) {
    out.write("  " + vertex_id(arcs[i].from) + " -> " + vertex_id(arcs[i].to) +
              (behind_left[i] ? " [color=red, penwidth=2.5];\n" : ";\n"));
  }
  out.write("}\n");
}

std::string picture_of(const FunctionAnalysis& result) {
  StringSink sink;
  BufferedWriter out(sink);
  write_picture(result, out);
  out.flush();
  return sink.text();
}

void DotView::function(const FunctionAnalysis& result, const Judgement& /*judgement*/) {
  if (primes_) {
    write_prime_picture(result, out_);
  } else {
    write_picture(result, out_);
  }
}

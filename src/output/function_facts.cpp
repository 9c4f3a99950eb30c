/*
 * Derives one function's numbers from the arcs still in the analysis and the vertices whose text
 * the tree holds.
 */
#include "output/function_facts.h"

FunctionFacts facts_of(const GraphAnalysis& analysis, const StructureTree& tree, uint32_t root,
                       uint32_t vertices, size_t arcs) {
  FunctionFacts f;
  // 7 arcs and 6 vertices give 7 - 6 + 2 = 3; signed, as arcs can be fewer than vertices.
  f.cyclomatic = static_cast<int64_t>(arcs) - int64_t{vertices} + 2;
  std::vector<char> with_arcs(size_t{vertices} + 1, 0);
  for (const auto& v : analysis.vertices()) {
    for (const Vertex* w : v->out_neighbors) {
      f.left_arcs.emplace_back(v->id, w->id);
      with_arcs[v->id] = with_arcs[w->id] = 1;
    }
  }
  for (uint32_t v = 1; v <= vertices; ++v) {
    if (with_arcs[v]) f.left_vertices.push_back(v);
  }
  if (!f.left_arcs.empty()) {
    // Vertex 1 counts even without arcs: arcs 2 to 3 and 3 to 2 give 2 - 3 + 2 = 1.
    const size_t standing = f.left_vertices.size() + (with_arcs[1] ? 0 : 1);
    f.essential = static_cast<int64_t>(f.left_arcs.size()) - static_cast<int64_t>(standing) + 2;
  }
  std::vector<char> in_text(size_t{vertices} + 1, 0);
  for (const uint32_t id : tree.below(root)) in_text[tree.node(id).vertex] = 1;
  for (const auto& v : analysis.vertices()) {
    if (v->post_number != 0 && !in_text[v->id]) f.removed_without_text.push_back(v->id);
  }
  f.depth = tree.depth(root);
  return f;
}

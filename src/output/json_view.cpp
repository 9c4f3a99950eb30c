#include "output/json_view.h"

#include "output/json.h"
#include "text/text.h"

namespace {

void write_blocks(BufferedWriter& out, const FunctionResult& r,
                  const std::vector<uint32_t>& vertices) {
  out.write("[");
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (i != 0) out.write(",");
    write_json_string(out, r.block(vertices[i]));
  }
  out.write("]");
}

}  // namespace

// The numbers, what was left, and the tree: its nodes below vertex 1's,
// numbered from 0 with children before parents, each once.
void JsonView::write_structure(const FunctionResult& r) {
  const FunctionFacts& f = *r.facts;
  const StructureTree& tree = *r.tree;
  out_.write(",");
  write_json_key(out_, "cyclomatic");
  out_.write(std::to_string(f.cyclomatic));
  out_.write(",");
  write_json_key(out_, "essential");
  out_.write(std::to_string(f.essential));
  out_.write(",");
  write_json_key(out_, "depth");
  write_json_number(out_, f.depth);
  out_.write(",");
  write_json_key(out_, "left");
  out_.write("{");
  write_json_key(out_, "vertices");
  write_blocks(out_, r, f.left_vertices);
  out_.write(",");
  write_json_key(out_, "arcs");
  out_.write("[");
  for (size_t i = 0; i < f.left_arcs.size(); ++i) {
    if (i != 0) out_.write(",");
    out_.write("[");
    write_json_string(out_, r.block(f.left_arcs[i].first));
    out_.write(",");
    write_json_string(out_, r.block(f.left_arcs[i].second));
    out_.write("]");
  }
  out_.write("]},");
  write_json_key(out_, "removed_without_text");
  write_blocks(out_, r, f.removed_without_text);
  out_.write(",");
  write_json_key(out_, "tree");
  const std::vector<uint32_t> nodes = tree.below(r.root);
  std::vector<uint32_t> number(tree.size(), 0);
  for (size_t i = 0; i < nodes.size(); ++i) number[nodes[i]] = static_cast<uint32_t>(i);
  out_.write("{");
  write_json_key(out_, "root");
  write_json_number(out_, number[r.root]);
  out_.write(",");
  write_json_key(out_, "nodes");
  out_.write("[");
  for (size_t i = 0; i < nodes.size(); ++i) {
    const StructureTree::Node& n = tree.node(nodes[i]);
    if (i != 0) out_.write(",");
    out_.write("{");
    write_json_key(out_, "id");
    write_json_number(out_, i);
    out_.write(",");
    write_json_key(out_, "kind");
    write_json_string(out_, kind_words(n.kind));
    out_.write(",");
    write_json_key(out_, "block");
    write_json_string(out_, r.block(n.vertex));
    if (n.kind == StructureKind::kCase) {
      out_.write(",");
      write_json_key(out_, "branches");
      write_json_number(out_, tree.branches(nodes[i]));
    }
    out_.write(",");
    write_json_key(out_, "children");
    out_.write("[");
    bool first = true;
    for (const StructureTree::Child& c : tree.children(nodes[i])) {
      if (!first) out_.write(",");
      first = false;
      out_.write("{");
      write_json_key(out_, "role");
      write_json_string(out_, role_words(c.role));
      out_.write(",");
      write_json_key(out_, "node");
      write_json_number(out_, number[c.node]);
      out_.write("}");
    }
    out_.write("]}");
  }
  out_.write("]}");
}

void JsonView::function(const FunctionResult& result) {
  out_.write("{");
  write_json_key(out_, "file");
  write_json_string(out_, result.file);
  out_.write(",");
  write_json_key(out_, "function");
  if (result.function != nullptr) {
    write_json_string(out_, *result.function);
  } else {
    out_.write("null");
  }
  out_.write(",");
  write_json_key(out_, "vertices");
  write_json_number(out_, result.vertices);
  out_.write(",");
  write_json_key(out_, "arcs");
  write_json_number(out_, result.arcs);
  out_.write(",");
  // Only parentheses and digits: the text goes into the string as it is.
  write_json_key(out_, "expression");
  out_.write("\"");
  write_text(result.analysis.expression(), out_);
  out_.write("\",");
  const size_t remaining = result.analysis.remaining_arcs();
  write_json_key(out_, "reduced");
  write_json_bool(out_, remaining == 0);
  out_.write(",");
  write_json_key(out_, "remaining_arcs");
  write_json_number(out_, remaining);
  if (result.tree != nullptr) write_structure(result);
  if (result.native) {
    out_.write(",");
    write_json_key(out_, "native");
    write_json_string(out_, *result.native);
  }
  out_.write("}\n");
}

#include "output/prime_picture.h"

#include <unordered_set>
#include <vector>

#include "output/display_name.h"
#include "output/prime_words.h"
#include "output/text_escapes.h"

namespace {

std::string vertex_id(uint32_t v) { return "p" + std::to_string(v); }

// What a vertex of the decomposed graph stands for, on its box.
std::string vertex_label(const FunctionAnalysis& r, uint32_t v) {
  const PrimeDecomposition& d = r.primes();
  const VertexOrigin& origin = d.graph.origins[v];
  switch (origin.source) {
    case VertexSource::kEnd:
      return "(end)";
    case VertexSource::kCondition: {
      std::string label = "condition:";
      for (const uint32_t b : d.conditions[origin.condition].blocks) {
        label += "\n" + std::string(r.block(b));
      }
      return label;
    }
    case VertexSource::kBody:
    case VertexSource::kTest:
    case VertexSource::kBlock:
      break;
  }
  std::string label(r.block(origin.block));
  if (const std::string lines = shown_lines(r.lines_of(origin.block)); !lines.empty()) {
    label += "\n" + lines;
  }
  // The first half of a split block leads to the second alone, or, when
  // the split opened a loop that never exits, to the stop too.
  if (origin.source == VertexSource::kBody) {
    label += d.graph.successors.degree(v) == 1 ? "\n(body)" : "\n(loop head)";
  }
  if (origin.source == VertexSource::kTest) label += "\n(test)";
  return label;
}

uint64_t arc_key(uint32_t from, uint32_t to) { return uint64_t{from} << 32 | to; }

}  // namespace

void write_prime_picture(const FunctionAnalysis& r, BufferedWriter& out) {
  const PrimeDecomposition& d = r.primes();
  const uint32_t n = d.graph.vertex_count();
  std::vector<uint32_t> first_cause(d.nodes.size() + 1, 0);
  for (const Cause& c : d.causes) ++first_cause[c.node + 1];
  for (size_t i = 1; i < first_cause.size(); ++i) first_cause[i] += first_cause[i - 1];

  out.write("digraph " + dot_string(r.title()) + " {\n");
  out.write("  graph [fontname=\"Helvetica\", fontsize=10, labeljust=l];\n");
  std::string legend =
      std::string(r.title()) + "\nprimes: essential complexity " + std::to_string(d.essential);
  if (!d.causes.empty()) legend += "\nred: the arcs that make a prime unstructured";
  out.write("  label=" + dot_string(legend) + ";\n  labelloc=t;\n");
  out.write("  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n");

  std::vector<char> drawn(n, 0);
  const auto write_vertex = [&](uint32_t v) {
    if (drawn[v]) return;
    drawn[v] = 1;
    out.write("  " + vertex_id(v) + " [label=" + dot_string(vertex_label(r, v)) +
              (v == d.graph.start ? ", peripheries=2" : "") + "];\n");
  };
  // The regions as nested clusters: a prime holds its blocks but its exit,
  // and where a slot holds more than one arc, the slot's region instead of
  // its block; a sequence holds its parts' regions, a single arc its entry.
  constexpr uint32_t kClose = UINT32_MAX;
  std::vector<uint32_t> stack{d.root};
  std::vector<uint32_t> slot_at(n, kClose);  // while a prime is drawn: its slots' nodes
  size_t clusters = 0;
  while (!stack.empty()) {
    const uint32_t id = stack.back();
    stack.pop_back();
    if (id == kClose) {
      out.write("  }\n");
      continue;
    }
    const PrimeNode& node = d.nodes[id];
    if (node.kind == PrimeNodeKind::kP1) {
      write_vertex(node.entry);
      continue;
    }
    if (node.kind == PrimeNodeKind::kSequence) {
      const auto parts = d.parts(node);
      for (size_t i = parts.size(); i-- > 0;) stack.push_back(parts[i]);
      continue;
    }
    std::string label = prime_head(node) + ", " + prime_kind_words(node);
    for (uint32_t k = first_cause[id]; k < first_cause[id + 1]; ++k) {
      label += "\n" + std::string(cause_words(d.causes[k].kind));
    }
    out.write("  subgraph cluster_" + std::to_string(++clusters) + " {\n");
    out.write("  label=" + dot_string(label) + ";\n");
    stack.push_back(kClose);
    for (const PrimeSlot& slot : d.slots(node)) {
      if (d.nodes[slot.node].kind != PrimeNodeKind::kP1) slot_at[slot.block] = slot.node;
    }
    std::vector<uint32_t> nested;  // the slots' regions, drawn after the blocks
    for (const uint32_t block : d.blocks(node)) {
      if (block == node.exit) continue;
      if (slot_at[block] == kClose) {
        write_vertex(block);
        continue;
      }
      nested.push_back(slot_at[block]);
      slot_at[block] = kClose;
    }
    for (size_t i = nested.size(); i-- > 0;) stack.push_back(nested[i]);
  }
  for (uint32_t v = 0; v < n; ++v) write_vertex(v);

  std::unordered_set<uint64_t> cause_arcs;
  for (const Cause& c : d.causes) {
    for (const PrimeArc& a : d.arcs(c)) cause_arcs.insert(arc_key(a.from, a.to));
  }
  for (uint32_t v = 0; v < n; ++v) {
    for (const uint32_t w : d.graph.successors.of(v)) {
      out.write("  " + vertex_id(v) + " -> " + vertex_id(w) +
                (cause_arcs.count(arc_key(v, w)) != 0 ? " [color=red, penwidth=2.5];\n" : ";\n"));
    }
  }
  out.write("}\n");
}

std::string prime_picture_of(const FunctionAnalysis& result) {
  StringSink sink;
  BufferedWriter out(sink);
  write_prime_picture(result, out);
  out.flush();
  return sink.text();
}

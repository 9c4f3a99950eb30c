/*
 * Prints a function's prime decomposition as indented text: a headline, the tree, then the folded
 * conditions and the notes. The tree is walked with an explicit stack, so deep nesting does not
 * use up the call stack. A popped entry writes its own line at once and pushes what lies under it
 * in reverse, which puts a parent before its children and the children in their order. Tree and
 * cause lines name vertices of the decomposed graph, while conditions and notes name input blocks,
 * so the two go through different helpers.
 */
#include "output/prime_tree_lines.h"

#include <string>
#include <vector>

#include "output/display_name.h"
#include "output/prime_words.h"
#include "primes/prime_line.h"

namespace {

// "bb 3, bb 5 (functions.c:12)": input blocks (1-based), 0 the fresh end.
std::string input_blocks(const FunctionAnalysis& r, std::span<const uint32_t> blocks) {
  std::string list;
  for (const uint32_t b : blocks) {
    if (!list.empty()) list += ", ";
    if (b == 0) {
      list += "(end)";
      continue;
    }
    const std::string lines = shown_lines(r.lines_of(b));
    list += shown(r.block(b)) + (lines.empty() ? "" : " (" + lines + ")");
  }
  return list;
}

// The span covers the local parameter, which is enough because input_blocks builds its string
// before returning.
std::string input_block(const FunctionAnalysis& r, uint32_t block) {
  return input_blocks(r, std::span<const uint32_t>(&block, 1));
}

// One cause's line: its kind, then its blocks and arcs.
std::string cause_line(const FunctionAnalysis& r, const PrimeDecomposition& d, const Cause& c) {
  std::string line = "because: " + std::string(cause_words(c.kind));
  std::string blocks;
  // These are vertices of the decomposed graph, so they need the mapping in located_prime_block;
  // input_blocks would read them as input block numbers.
  for (const uint32_t v : d.vertices(c)) {
    blocks += (blocks.empty() ? "" : ", ") + located_prime_block(r, v);
  }
  if (!blocks.empty()) line += ": " + blocks;
  std::string arcs;
  for (const PrimeArc& a : d.arcs(c)) {
    arcs += (arcs.empty() ? "" : ", ") + shown(r.prime_block_name(a.from)) + " -> " +
            shown(r.prime_block_name(a.to));
  }
  if (!arcs.empty()) line += "; arcs " + arcs;
  return line;
}

}  // namespace

void write_prime_tree(const FunctionAnalysis& r, BufferedWriter& out) {
  const PrimeDecomposition& d = r.primes();
  out.write("primes: ");
  write_anchored_prime_line(d, r.blocks(), out);
  out.write("\n");
  // Each node's first cause: the causes come in node order.
  std::vector<uint32_t> first_cause(d.nodes.size() + 1, 0);
  // Counting one place to the right and then summing gives each node a range. With three nodes
  // holding 0, 2 and 1 causes the counts are 0, 0, 2, 1 and the sums 0, 0, 2, 3: node 1 owns
  // causes 0 and 1, node 2 owns cause 2. The extra last entry lets the last node look up its end.
  for (const Cause& c : d.causes) ++first_cause[c.node + 1];
  for (size_t i = 1; i < first_cause.size(); ++i) first_cause[i] += first_cause[i - 1];

  struct Line {
    uint32_t node;
    size_t depth;
    std::string label;
    uint32_t run = 1;  // single arcs in a row, from this one
  };
  std::vector<Line> stack{{d.root, 1, ""}};
  while (!stack.empty()) {
    // Moved out rather than referenced, because the pushes further down can reallocate the stack.
    Line line = std::move(stack.back());
    stack.pop_back();
    const PrimeNode& node = d.nodes[line.node];
    const std::string start = indentation(line.depth) + line.label;
    if (node.kind == PrimeNodeKind::kP1) {
      out.write(start + "P" + std::to_string(line.run) + " at " +
                located_prime_block(r, node.entry) + "\n");
      continue;
    }
    if (node.kind == PrimeNodeKind::kSequence) {
      out.write(start + "sequence at " + located_prime_block(r, node.entry) + "\n");
      // The parts, a run of single arcs as one line, pushed last first.
      const auto parts = d.parts(node);
      std::vector<Line> below;
      // Parts P1, P1, while, P1 become three entries: a run of 2 printed as "P2" at the first
      // arc's entry, the while, and a plain "P1". Both paths move i forward, so the loop ends.
      for (size_t i = 0; i < parts.size();) {
        if (d.nodes[parts[i]].kind != PrimeNodeKind::kP1) {
          below.push_back({parts[i++], line.depth + 1, ""});
          continue;
        }
        const size_t run_start = i;
        while (i < parts.size() && d.nodes[parts[i]].kind == PrimeNodeKind::kP1) ++i;
        if (i - run_start == 1) {
          below.push_back({parts[run_start], line.depth + 1, ""});
          continue;
        }
        below.push_back(
            {parts[run_start], line.depth + 1, "", static_cast<uint32_t>(i - run_start)});
      }
      for (size_t i = below.size(); i-- > 0;) stack.push_back(std::move(below[i]));
      continue;
    }
    out.write(start + prime_head(node) + ", " + prime_kind_words(node) + ", at " +
              located_prime_block(r, node.entry) + "\n");
    // The causes are written now and the slots only pushed, so the causes stand directly under
    // their prime.
    for (uint32_t k = first_cause[line.node]; k < first_cause[line.node + 1]; ++k) {
      out.write(indentation(line.depth + 1) + cause_line(r, d, d.causes[k]) + "\n");
    }
    const auto slots = d.slots(node);
    for (size_t i = slots.size(); i-- > 0;) {
      // A slot holding a single arc is just its block, so it gets no line.
      if (d.nodes[slots[i].node].kind == PrimeNodeKind::kP1) continue;
      stack.push_back({slots[i].node, line.depth + 1,
                       "at " + shown(r.prime_block_name(slots[i].block)) + ": "});
    }
  }
  for (const CompoundCondition& c : d.conditions) {
    out.write("  condition folded at " + input_block(r, c.blocks.front()) + ": " +
              input_blocks(r, c.blocks) + "\n");
  }
  for (const PrimeNote& note : d.notes) {
    std::string line = "  note: " + std::string(note_words(note.kind));
    if (!note.vertices.empty()) line += ": " + input_blocks(r, note.vertices);
    std::string arcs;
    for (const Arc& a : note.arcs) {
      arcs += (arcs.empty() ? "" : ", ") + input_block(r, a.from) + " -> " + input_block(r, a.to);
    }
    if (!arcs.empty()) line += "; arcs " + arcs;
    out.write(line + "\n");
  }
}

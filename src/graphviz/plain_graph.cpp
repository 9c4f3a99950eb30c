/*
 * Turns one parsed DOT graph into one function: the graph is checked, its entry chosen, every node
 * numbered, and only then the arcs added. A failed check reports to the sink and returns, so the
 * sink gets a failure or a function, not both.
 */
#include "graphviz/plain_graph.h"

#include <string>
#include <string_view>

#include "graphviz/function_builder.h"

void read_plain_graph(const DotGraph& in) {
  Agraph_t* g = in.graph;
  const std::string_view graph_name(agnameof(g));
  // cgraph names an anonymous graph after its internal number, "%1".
  const bool anonymous = graph_name.empty() || graph_name.front() == '%';
  FunctionBuilder f(in.names,
                    anonymous ? "graph " + std::to_string(in.index + 1) : std::string(graph_name));
  // A made-up name already starts with "graph ": index 2 gives "graph 3", not "graph graph 3".
  const std::string called = anonymous ? f.name() : "graph " + f.name();
  const TextPosition where{in.line, 0};
  const auto fail = [&](const std::string& why) {
    in.sink.function_failed(f.name(), InputError(called + why, where));
  };
  if (!agisdirected(g)) return fail(" is undirected; a flow graph has arcs");
  if (agfstnode(g) == nullptr) return fail(" has no nodes");
  Agnode_t* entry = nullptr;
  if (!in.options.entry.empty()) {
    // The final 0 only looks the node up; a 1 would add a missing one to the graph.
    entry = agnode(g, const_cast<char*>(in.options.entry.c_str()), 0);
    if (entry == nullptr) return fail(" has no node " + in.options.entry);
  } else {
    for (Agnode_t* n = agfstnode(g); n != nullptr && entry == nullptr; n = agnxtnode(g, n)) {
      // A self-loop counts as an in-edge, so a node with one is passed over.
      if (agfstin(g, n) == nullptr) entry = n;
    }
    if (entry == nullptr) {
      return fail(" has no node without predecessors; name its entry with --entry");
    }
  }
  // Added before the rest so that it becomes vertex 1.
  f.add_vertex(entry, agnameof(entry));
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    if (n != entry) f.add_vertex(n, agnameof(n));
  }
  if (const auto error = f.size_error(called, in.line)) {
    in.sink.function_failed(f.name(), *error);
    return;
  }
  for (Agnode_t* node : f.nodes()) {
    for (Agedge_t* e : out_edges_in_file_order(g, node)) f.add_arc(node, aghead(e));
  }
  in.sink.function(f.take());
}

// Reads DOT files with Graphviz's parser, as isomorfismo-cfg does (the whole
// text from memory, one graph at a time), and visits every node and edge, as
// any reader of them must: the yardstick that isomorfismo-cfg's reading of
// compilers' dumps is measured against.
//
// usage: isomorfismo_dot_parse_only FILE...
#include <cstdio>
#include <optional>
#include <string>

#include "graphviz/cgraph_reader.h"
#include "io/input_error.h"
#include "io/whole_file.h"

int main(int argc, char** argv) {
  unsigned long long nodes = 0, edges = 0, graphs = 0;
  for (int i = 1; i < argc; ++i) {
    std::string failure;
    const std::optional<std::string> text = read_whole_file(argv[i], failure);
    if (!text) {
      std::fprintf(stderr, "%s\n", failure.c_str());
      return 1;
    }
    try {
      CgraphReader reader(*text);
      while (const GraphHandle g = reader.next()) {
        ++graphs;
        for (Agnode_t* n = agfstnode(g.get()); n != nullptr; n = agnxtnode(g.get(), n)) {
          ++nodes;
          for (Agedge_t* e = agfstout(g.get(), n); e != nullptr; e = agnxtout(g.get(), e)) ++edges;
        }
      }
    } catch (const InputError& e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
      return 1;
    }
  }
  std::printf("%llu graphs, %llu nodes, %llu edges\n", graphs, nodes, edges);
  return 0;
}

// Reads DOT files with Graphviz's parser and visits every node and edge, as
// any reader of them must: the yardstick that isomorfismo-cfg's reading of
// compilers' dumps is measured against.
//
// usage: isomorfismo_dot_parse_only FILE...
#include <graphviz/cgraph.h>

#include <cstdio>

int main(int argc, char** argv) {
  unsigned long long nodes = 0, edges = 0, graphs = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "r");
    if (file == nullptr) {
      std::perror(argv[i]);
      return 1;
    }
    while (Agraph_t* g = agread(file, nullptr)) {
      ++graphs;
      for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
        ++nodes;
        for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) ++edges;
      }
      agclose(g);
    }
    std::fclose(file);
  }
  std::printf("%llu graphs, %llu nodes, %llu edges\n", graphs, nodes, edges);
  return 0;
}

#include "output/svg.h"

#include <graphviz/gvc.h>

#include <memory>

namespace {

// Graphviz writes its complaints through this instead of to standard error;
// the caller says what failed in its own words.
int ignore_message(char* /*message*/) { return 0; }

std::string render(const std::string& dot, const std::string& file) {
  const std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContext(), gvFreeContext);
  if (!context) return "cannot start Graphviz";
  const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot.c_str()), agclose);
  if (!graph) return "Graphviz could not read the picture";
  if (gvLayout(context.get(), graph.get(), "dot") != 0) return "Graphviz could not lay it out";
  const int rendered = gvRenderFilename(context.get(), graph.get(), "svg", file.c_str());
  gvFreeLayout(context.get(), graph.get());
  if (rendered != 0) return "cannot write " + file;
  return "";
}

}  // namespace

std::string render_svg(const std::string& dot, const std::string& file) {
  const agusererrf before = agseterrf(ignore_message);
  const std::string why = render(dot, file);
  agseterrf(before);
  return why;
}

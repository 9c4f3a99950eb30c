#include "graphviz/svg_render.h"

#include <graphviz/gvc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "os/atomic_file.h"
#include "os/child_process.h"

namespace {

// Graphviz writes its complaints through this instead of to standard error;
// the caller says what failed in its own words.
int ignore_message(char* /*message*/) { return 0; }

std::string with_errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Lays `dot` out and writes it to `fd` as SVG; an empty string, or what failed.
std::string render(const std::string& dot, int fd) {
  agseterrf(ignore_message);
  FILE* out = fdopen(fd, "w");
  if (out == nullptr) return with_errno("cannot write");
  const std::unique_ptr<FILE, int (*)(FILE*)> closing(out, std::fclose);
  const std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContext(), gvFreeContext);
  if (!context) return "cannot start Graphviz";
  const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot.c_str()), agclose);
  if (!graph) return "Graphviz could not read the picture";
  if (gvLayout(context.get(), graph.get(), "dot") != 0) return "Graphviz could not lay it out";
  const int rendered = gvRender(context.get(), graph.get(), "svg", out);
  gvFreeLayout(context.get(), graph.get());
  if (rendered != 0) return "Graphviz could not render it";
  if (std::fflush(out) != 0 || std::ferror(out) != 0) return with_errno("cannot write");
  return "";
}

}  // namespace

std::string render_svg(const std::string& dot, const std::string& file,
                       std::chrono::seconds budget) {
  // The layout grows faster than the graph and may not end in any time a
  // user waits: it runs in a child, which writes the file beside the
  // destination; the file takes its place once whole.
  AtomicFile svg(file);
  if (!svg.failure().empty()) return svg.failure();
  const ChildOutcome outcome =
      run_in_child([&] { return render(dot, svg.fd()); }, budget,
                   "Graphviz could not lay it out within " + std::to_string(budget.count()) +
                       " s; --dot writes the picture for another layout tool");
  if (!outcome.finished) return outcome.failure.empty() ? "the layout failed" : outcome.failure;
  return svg.commit();
}

#include "output/svg.h"

#include <graphviz/gvc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Graphviz writes its complaints through this instead of to standard error;
// the caller says what failed in its own words.
int ignore_message(char* /*message*/) { return 0; }

std::string render(const std::string& dot, const std::string& file) {
  agseterrf(ignore_message);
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

std::string render_svg(const std::string& dot, const std::string& file,
                       std::chrono::seconds budget) {
  // The child writes beside the file and the parent renames it once it is
  // whole; the child reports a failure through a pipe.
  const std::string partial = file + ".partial";
  int report[2];
  if (pipe(report) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return std::string("cannot start the layout: ") + std::strerror(errno);
  }
  if (child == 0) {
    close(report[0]);
    const std::string why = render(dot, partial);
    if (!why.empty() && write(report[1], why.data(), why.size()) < 0) _exit(2);
    _exit(why.empty() ? 0 : 1);
  }
  close(report[1]);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(report[0]);
      std::remove(partial.c_str());
      return "Graphviz could not lay it out within " + std::to_string(budget.count()) +
             " s; --dot writes the picture for another layout tool";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string why;
  char chunk[512];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;)
    why.append(chunk, static_cast<size_t>(got));
  close(report[0]);
  if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::remove(partial.c_str());
    return why.empty() ? "the layout failed" : why;
  }
  if (std::rename(partial.c_str(), file.c_str()) != 0) {
    std::remove(partial.c_str());
    return "cannot write " + file + ": " + std::strerror(errno);
  }
  return "";
}

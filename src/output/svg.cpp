#include "output/svg.h"

#include <fcntl.h>
#include <graphviz/gvc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Graphviz writes its complaints through this instead of to standard error;
// the caller says what failed in its own words.
int ignore_message(char* /*message*/) { return 0; }

std::string with_errno(const std::string& what) { return what + ": " + std::strerror(errno); }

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

// The file that `file` names: a symbolic link is written through, not replaced.
std::filesystem::path destination(const std::string& file) {
  std::error_code error;
  if (std::filesystem::is_symlink(file, error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (!error) return resolved;
  }
  return file;
}

// The permissions a new file would get, or those of the file it replaces.
mode_t mode_for(const std::filesystem::path& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string render_svg(const std::string& dot, const std::string& file,
                       std::chrono::seconds budget) {
  // The child writes to a file of its own beside the destination, and the
  // parent renames it once it is whole; the child reports a failure through
  // a pipe.
  const std::filesystem::path target = destination(file);
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return with_errno("cannot write");
  const std::string partial(name.data());
  const auto give_up = [&partial](const std::string& why) {
    std::remove(partial.c_str());
    return why;
  };
  if (fchmod(fd, mode_for(target)) != 0) {
    close(fd);
    return give_up(with_errno("cannot write"));
  }
  int report[2];
  if (pipe(report) != 0) {
    close(fd);
    return give_up(with_errno("cannot make a pipe"));
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(fd);
    close(report[0]);
    close(report[1]);
    return give_up(with_errno("cannot start the layout"));
  }
  if (child == 0) {
    // The layout never outlives the command, even one killed before it
    // could stop the layout itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    alarm(static_cast<unsigned>(budget.count()) + 2);
    close(report[0]);
    const std::string why = render(dot, fd);
    if (!why.empty() && write(report[1], why.data(), why.size()) < 0) _exit(2);
    _exit(why.empty() ? 0 : 1);
  }
  close(fd);
  close(report[1]);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(report[0]);
      return give_up("Graphviz could not lay it out within " + std::to_string(budget.count()) +
                     " s; --dot writes the picture for another layout tool");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string why;
  char chunk[512];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;)
    why.append(chunk, static_cast<size_t>(got));
  close(report[0]);
  if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return give_up(why.empty() ? "the layout failed" : why);
  if (std::rename(partial.c_str(), target.c_str()) != 0) return give_up(with_errno("cannot write"));
  return "";
}

// isomorfismo: prints the decomposition of a flow graph into prime structures.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "io/byte_stream.h"
#include "io/input_error.h"
#include "io/native_reader.h"
#include "memory/process_heap.h"
#include "plain/run.h"

namespace {

constexpr std::string_view kUsage =
    "usage: isomorfismo < GRAPH\n"
    "       isomorfismo --help | -h | --version\n"
    "\n"
    "Reads a program's flow graph on standard input and prints its decomposition\n"
    "into prime structures as one line, \"C(G): EXPRESSION\".\n"
    "\n"
    "Input: the vertex count n (1 to 65535), then one pair \"u v\" per arc u->v,\n"
    "       vertices numbered 1 to n, all numbers separated by white space.\n"
    "\n"
    "Example: printf '4\\n1 2\\n2 3\\n3 2\\n2 4\\n' | isomorfismo\n"
    "         C(G): 1(21(4(1)(1)))\n"
    "\n"
    "Files, gcc's and LLVM's control-flow dumps, and views of the structure\n"
    "(a tree, JSON, a picture, a summary): isomorfismo-cfg, man isomorfismo-cfg\n"
    "\n"
    "The output grammar, the stopping rules and the exit status: man isomorfismo\n";

constexpr std::string_view kVersionLine = "isomorfismo " ISOMORFISMO_VERSION "\n";

/// What the first argument asks for; anything else, or nothing, means a run.
enum class Request { kRun, kHelp, kVersion };

Request request_of(int argc, char** argv) {
  if (argc < 2) return Request::kRun;
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") return Request::kHelp;
  if (first == "--version") return Request::kVersion;
  return Request::kRun;
}

void say(const char* kind, std::string_view message) {
  std::string line = std::string("isomorfismo: ") + kind + ": ";
  line.append(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int fail(std::string_view message) {
  say("error", message);
  return 1;
}

// The arc list ends at the first number that cannot be read, and the run
// goes on with the arcs before it; a user whose file was cut short, or holds
// a comment or a comma, is told so.
void warn_if_cut_short(const NativeGraph& input) {
  const std::optional<InputError> cut = early_end(input);
  if (!cut) return;
  const std::string where = cut->what();
  if (input.end == ArcListEnd::kUnpaired) {
    say("warning", where + "; it is dropped");
    return;
  }
  say("warning", where + "; the arc list ends there, and the rest of the input is not read");
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write that goes past it fails (EFBIG) and is
  // reported like a full disk, instead of the signal ending the process.
  signal(SIGXFSZ, SIG_IGN);
  try {
    FdSink output(STDOUT_FILENO);
    switch (request_of(argc, argv)) {
      case Request::kHelp:
        output.write(kUsage);
        return 0;
      case Request::kVersion:
        output.write(kVersionLine);
        return 0;
      case Request::kRun:
        break;
    }
    if (argc > 1) {
      say("warning",
          "ignoring the arguments: the graph is read from standard input "
          "(isomorfismo-cfg FILE reads files)");
    }
    const RunMemory memory = RunMemory::probe();
    prepare_process_heap(memory);
    FdSource input(STDIN_FILENO);
    run(input, output,
        {.end = GraphEnd::kKeepUntilExit, .on_input = warn_if_cut_short, .memory = memory});
    return 0;
  } catch (const InputError& e) {
    return fail(e.what());
  } catch (const StreamError& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}

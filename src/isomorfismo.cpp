// isomorfismo: prints the decomposition of a flow graph into prime structures.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "driver/run.h"
#include "io/byte_stream.h"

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

// A run of tens of thousands of vertices touches tens of megabytes once
// each, and a small-page fault costs microseconds, so page faults could take
// as long as the work. The heap therefore grows in one step of this size, and
// that range is offered to the kernel for huge pages.
constexpr size_t kHeapStep = 64 << 20;
constexpr size_t kHugePage = 2 << 20;
constexpr size_t kBlockHeader = 16;

void* g_below_boundary = nullptr;

bool memory_is_limited() {
  rlimit limit{};
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
  }
  return false;
}

void reserve_heap_in_huge_pages() {
  // Under a memory limit the step would hold space that the graph's own
  // mappings may need: the heap is left to grow as it goes.
  if (memory_is_limited()) return;
  // A block of the whole step makes the heap grow now. malloc writes only
  // at the ends of the grown range, so the pages in between stay untouched
  // until the advice has been given: a page touched before would keep its
  // whole huge-page range in small pages.
  void* probe = std::malloc(kHeapStep);
  const auto begin = reinterpret_cast<uintptr_t>(probe);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  std::free(probe);
  // Without room to grow, malloc maps the block elsewhere instead, and the
  // heap is left as it is.
  if (probe == nullptr || begin > end || end - begin > 2 * kHeapStep) return;
  const uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
  if (end <= aligned) return;
  madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
  // The heap below the first huge-page boundary can only have small pages:
  // a block that is never touched takes it, so that the run's memory starts
  // on the boundary. It stays for the process, like the heap itself.
  if (aligned - begin > kBlockHeader)
    g_below_boundary = std::malloc(aligned - begin - kBlockHeader);
}

int fail(std::string_view message) {
  std::fputs("isomorfismo: error: ", stderr);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Large blocks from the heap rather than fresh mappings: memory a run frees
  // (a grown list's old block) is then reused instead of faulted in anew.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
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
    reserve_heap_in_huge_pages();
    FdSource input(STDIN_FILENO);
    run(input, output);
    return 0;
  } catch (const InputError& e) {
    return fail(e.what());
  } catch (const StreamError& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}

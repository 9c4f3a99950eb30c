// Reads an LLVM module (.bc or .ll) with the IR reader and only counts what
// it hands on: the reader's cost, measured against isomorfismo_llvm_parse_only.
//
// usage: isomorfismo_llvm_read_only FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "io/byte_stream.h"
#include "llvm/ir_reader.h"

namespace {

struct Counts : FunctionSink {
  void function(FunctionGraph&& f) override {
    ++functions;
    blocks += f.graph.vertex_count;
    arcs += f.graph.arcs.size();
    for (const SourceLines& lines : f.lines) located += lines.known() ? 1U : 0U;
  }
  void function_failed(std::string_view, const InputError&) override { ++failed; }
  uint64_t functions = 0, failed = 0, blocks = 0, arcs = 0, located = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  // The whole file in memory, as the companion reads its inputs.
  std::string bytes;
  FdSource source(fd, "cannot read");
  bytes.reserve(source.bytes_left_hint());
  char chunk[1 << 16];
  for (size_t got; (got = source.read(chunk, sizeof chunk)) != 0;) bytes.append(chunk, got);
  close(fd);
  Counts counts;
  try {
    read_llvm_ir(bytes, counts);
  } catch (const InputError& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  std::printf("%llu functions (%llu failed), %llu blocks (%llu with lines), %llu arcs\n",
              static_cast<unsigned long long>(counts.functions),
              static_cast<unsigned long long>(counts.failed),
              static_cast<unsigned long long>(counts.blocks),
              static_cast<unsigned long long>(counts.located),
              static_cast<unsigned long long>(counts.arcs));
  return 0;
}

// Reads a graph in the native format on standard input, as isomorfismo
// does, and runs only the prime decomposition: prints its line and ev. The
// prime view measured beside the single pass on the same graph.
//
// usage: isomorfismo_primes [--no-fold-conditions] < GRAPH
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "io/byte_stream.h"
#include "io/input_error.h"
#include "io/native_reader.h"
#include "io/number_scanner.h"
#include "memory/process_heap.h"
#include "memory/run_memory.h"
#include "primes/prime_decomposition.h"
#include "primes/prime_line.h"

int main(int argc, char** argv) {
  const bool fold = !(argc > 1 && std::strcmp(argv[1], "--no-fold-conditions") == 0);
  try {
    const RunMemory memory = RunMemory::probe();
    prepare_process_heap(memory);  // the heap isomorfismo's run has
    FdSource input(STDIN_FILENO);
    NumberScanner scanner(input);
    const NativeGraph graph = read_native_graph(scanner);
    // Kept until the process ends, as isomorfismo keeps its graph: freeing
    // it would only cost time before exit.
    const auto* d =
        new PrimeDecomposition(decompose_primes(graph.graph, {.fold_conditions = fold}));
    FdSink sink(STDOUT_FILENO);
    BufferedWriter out(sink);
    write_prime_line(*d, out);
    char ev[32];
    const int length =
        std::snprintf(ev, sizeof ev, "\tev %lld\n", static_cast<long long>(d->essential));
    out.write(std::string_view(ev, static_cast<size_t>(length)));
    out.flush();
    return 0;
  } catch (const InputError& e) {
    std::fprintf(stderr, "isomorfismo_primes: error: %s\n", e.what());
  } catch (const StreamError& e) {
    std::fprintf(stderr, "isomorfismo_primes: error: %s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "isomorfismo_primes: error: out of memory\n");
  }
  return 1;
}

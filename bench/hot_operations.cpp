// Google Benchmark figures for the hot operations of a run, on generated graphs.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "decomposition/decomposition.h"
#include "graph/vertex.h"
#include "io/byte_stream.h"
#include "io/number_scanner.h"
#include "plain/run.h"
#include "text/text.h"
#include "traversal/post_order.h"
#include "traversal/stack.h"

namespace {

// Times the stages of a run separately and together: reading numbers, building the vertex list,
// numbering, decomposing, the whole run, and text building and comparison. The graph benchmarks
// take a shape number, which make_arcs turns into arcs and shape_name into a label; tokenizing and
// the whole run get those arcs as text from as_input. Numbering and decomposition share the global
// topological_sort, so each clears and reserves it before post_order_from_roots fills it.
constexpr uint32_t kVertices = 65535;

// Arcs for three shapes: a path, a wide case, random arcs into 2..n.
std::vector<Arc> make_arcs(int shape) {
  std::vector<Arc> arcs;
  const auto arc = [&arcs](uint32_t u, uint32_t v) {
    // The casts lose nothing: the largest vertex, 65535, is also the largest uint16_t.
    arcs.push_back({static_cast<uint16_t>(u), static_cast<uint16_t>(v)});
  };
  if (shape == 0) {
    for (uint32_t v = 1; v < kVertices; ++v) arc(v, v + 1);
  } else if (shape == 1) {
    // Vertices 2 to 65534 each get one arc from 1 and one to 65535, 131066 arcs in all.
    for (uint32_t v = 2; v < kVertices; ++v) {
      arc(1, v);
      arc(v, kVertices);
    }
  } else {
    // The fixed seed gives every benchmark the same graph. No arc enters vertex 1, but self-loops
    // and repeated arcs can occur.
    std::mt19937 random(1);
    std::uniform_int_distribution<uint32_t> any(1, kVertices), not_first(2, kVertices);
    for (int i = 0; i < 1'000'000; ++i) arc(any(random), not_first(random));
  }
  return arcs;
}

std::string as_input(const std::vector<Arc>& arcs) {
  // The path's text begins "65535", "1 2", "2 3", one item per line.
  std::string text = std::to_string(kVertices) + "\n";
  for (const Arc& arc : arcs)
    text += std::to_string(arc.from) + " " + std::to_string(arc.to) + "\n";
  return text;
}

const char* shape_name(int64_t shape) {
  static const char* const kNames[] = {"path", "wide-case", "random-1M-arcs"};
  // Unchecked index: a new shape needs a name here, a branch in make_arcs and a wider DenseRange
  // below.
  return kNames[shape];
}

void BM_Tokenize(benchmark::State& state) {
  const std::string input = as_input(make_arcs(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    MemorySource source(input);
    NumberScanner scanner(source);
    uint64_t sum = 0;
    for (auto t = scanner.next(); t.status == NumberScanner::Status::kNumber; t = scanner.next()) {
      sum += t.value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
  state.SetLabel(shape_name(state.range(0)));
}

void BM_BuildGraph(benchmark::State& state) {
  const std::vector<Arc> arcs = make_arcs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Vertex::VertexList list = create_vertex_list(kVertices);
    add_edges(list, arcs);
    benchmark::DoNotOptimize(list.data());
    // Freeing is inside the timed loop, so the figure covers building and releasing.
    free_vertex_list(list);
  }
  state.SetLabel(shape_name(state.range(0)));
}

void BM_Number(benchmark::State& state) {
  const std::vector<Arc> arcs = make_arcs(static_cast<int>(state.range(0)));
  Vertex::VertexList list = create_vertex_list(kVertices);
  add_edges(list, arcs);
  for (auto _ : state) {
    // The graph is built once and reused, so the marks of the previous traversal must be wiped or
    // it would find nothing unvisited. This sweep is timed too.
    for (const auto& v : list) v->state = VisitState::kUnvisited;
    topological_sort.clear();
    topological_sort.reserve(kVertices);
    Stack stack(kVertices);
    post_order_from_roots(list, stack);
    benchmark::DoNotOptimize(topological_sort.data());
  }
  topological_sort.clear();
  free_vertex_list(list);
  state.SetLabel(shape_name(state.range(0)));
}

void BM_Decompose(benchmark::State& state) {
  const std::vector<Arc> arcs = make_arcs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Decomposition contracts the graph, so each iteration needs a newly built and numbered one,
    // prepared off the clock.
    state.PauseTiming();
    reset_text_store();
    Vertex::VertexList list = create_vertex_list(kVertices);
    add_edges(list, arcs);
    topological_sort.clear();
    topological_sort.reserve(kVertices);
    Stack stack(kVertices);
    post_order_from_roots(list, stack);
    state.ResumeTiming();
    benchmark::DoNotOptimize(DjikstraIsomorphism(list));
    state.PauseTiming();
    topological_sort.clear();
    free_vertex_list(list);
    // The timer must be running again when the iteration ends, because the library stops it itself
    // after the last one.
    state.ResumeTiming();
  }
  state.SetLabel(shape_name(state.range(0)));
}

void BM_WholeRun(benchmark::State& state) {
  const std::string input = as_input(make_arcs(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A source is used up by reading, so each iteration opens a new one.
    MemorySource source(input);
    StringSink sink(0);  // count the bytes, keep none
    run(source, sink);
    benchmark::DoNotOptimize(sink.bytes_written());
  }
  state.SetLabel(shape_name(state.range(0)));
}

void BM_NestSequenceTexts(benchmark::State& state) {
  // The labels of a long sequence: each statement wraps the rest, "1(2" + rest + ")".
  for (auto _ : state) {
    reset_text_store();
    Text rest = Text::one();
    // Each pass adds four characters: "1", "1(21)", "1(21(21))", up to 262137 after 65534 passes.
    for (uint32_t i = 1; i < kVertices; ++i) {
      TextBuilder text(Text::one());
      text += "(2";
      text += rest;
      text += ")";
      rest = text.build();
    }
    benchmark::DoNotOptimize(rest);
  }
}

void BM_CompareSharedPrefix(benchmark::State& state) {
  // Two long texts that share a long piece and differ only at the end.
  reset_text_store();
  TextBuilder shared_builder;
  // 4096 pieces of five characters make a shared prefix of 20480; the texts then differ only in
  // their last character, "3" against "4".
  for (int i = 0; i < 4096; ++i) shared_builder += "1(21)";
  const Text shared = shared_builder.build();
  TextBuilder a_builder(shared), b_builder(shared);
  a_builder += "(3";
  const Text a = a_builder.build();
  b_builder += "(4";
  const Text b = b_builder.build();
  for (auto _ : state) benchmark::DoNotOptimize(text_compare(a, b));
}

}  // namespace

// DenseRange includes both ends, so shapes 0, 1 and 2 all run.
BENCHMARK(BM_Tokenize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGraph)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Number)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompose)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestSequenceTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareSharedPrefix);

BENCHMARK_MAIN();

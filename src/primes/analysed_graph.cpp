#include "primes/analysed_graph.h"

#include <cassert>

#include "primes/strong_components.h"

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// The input's successor lists, indexed by block (1-based), in input order.
ArcLists input_successors(const GraphData& input) {
  ArcLists lists;
  lists.first.assign(size_t{input.vertex_count} + 2, 0);
  for (const Arc& arc : input.arcs) ++lists.first[arc.from + 1u];
  for (uint32_t v = 0; v <= input.vertex_count; ++v) lists.first[v + 1] += lists.first[v];
  lists.heads.resize(input.arcs.size());
  std::vector<uint32_t> next(lists.first.begin(), lists.first.end() - 1);
  for (const Arc& arc : input.arcs) lists.heads[next[arc.from]++] = arc.to;
  return lists;
}

std::vector<uint8_t> reachable_from_start(const ArcLists& lists, PrimeWork& work) {
  std::vector<uint8_t> reached(lists.vertex_count(), 0);
  std::vector<uint32_t> stack{1};
  reached[1] = 1;
  while (!stack.empty()) {
    const uint32_t v = stack.back();
    stack.pop_back();
    for (const uint32_t w : lists.of(v)) {
      if (reached[w]) continue;
      reached[w] = 1;
      stack.push_back(w);
    }
    work.add(lists.degree(v) + 1);
  }
  return reached;
}

// `arcs` with each vertex's added arc after its own, and the fresh end's
// empty list when it has one.
void append_arcs(const ArcLists& arcs, const std::vector<uint32_t>& extra, uint32_t count,
                 ArcLists& out) {
  const uint32_t split_count = arcs.vertex_count();
  out.first.assign(size_t{count} + 1, 0);
  out.heads.reserve(arcs.heads.size() + split_count);
  for (uint32_t v = 0; v < split_count; ++v) {
    const auto list = arcs.of(v);
    out.heads.insert(out.heads.end(), list.begin(), list.end());
    if (extra[v] != kNone) out.heads.push_back(extra[v]);
    out.first[v + 1] = static_cast<uint32_t>(out.heads.size());
  }
  for (uint32_t v = split_count; v < count; ++v) {
    out.first[v + 1] = static_cast<uint32_t>(out.heads.size());
  }
}

// A loop that never exits reads as `while (true)` around it. When its entry
// is a decision, an arc from the entry to the stop would make it a decision
// of three ways and the loop unstructured: `for (;;) { if (a) x; else y; }`
// would be a prime of five blocks. Such an entry is split as a block with an
// arc to itself is: its first half takes every arc into it and leads to the
// second, which keeps its arcs out, and to the stop. Builds g.successors and
// renumbers g's vertices when some entry was split; false when none was.
bool split_decisions(const ArcLists& arcs, const std::vector<uint32_t>& extra, AnalysedGraph& g,
                     PrimeWork& work) {
  const uint32_t before = arcs.vertex_count();
  const uint32_t count = static_cast<uint32_t>(g.origins.size());  // the fresh end too, if any
  std::vector<uint32_t> id(count);
  uint32_t next = 0;
  for (uint32_t v = 0; v < count; ++v) {
    id[v] = next++;
    if (v < before && extra[v] != kNone && extra[v] == g.stop && arcs.degree(v) >= 2) ++next;
  }
  if (next == count) return false;
  std::vector<VertexOrigin> origins;
  origins.reserve(next);
  ArcLists& out = g.successors;
  out.first.assign(1, 0);
  out.heads.reserve(arcs.heads.size() + 2 * (next - count) + before);
  const uint32_t stop = id[g.stop];
  for (uint32_t v = 0; v < count; ++v) {
    const bool split = id[v] + 1 < (v + 1 < count ? id[v + 1] : next);
    if (split) {
      origins.push_back({VertexSource::kBody, g.origins[v].block, 0});
      origins.push_back({VertexSource::kTest, g.origins[v].block, 0});
      out.heads.push_back(id[v] + 1);
      out.heads.push_back(stop);
      out.first.push_back(static_cast<uint32_t>(out.heads.size()));
    } else {
      origins.push_back(g.origins[v]);
    }
    if (v < before) {
      for (const uint32_t w : arcs.of(v)) out.heads.push_back(id[w]);
      if (extra[v] != kNone && !split) out.heads.push_back(id[extra[v]]);
    }
    out.first.push_back(static_cast<uint32_t>(out.heads.size()));
  }
  work.add(2 * size_t{next} + out.heads.size());
  g.origins = std::move(origins);
  g.stop = stop;
  return true;
}

}  // namespace

AnalysedGraph apply_input_rules(const GraphData& input, std::vector<PrimeNote>& notes,
                                PrimeWork& work) {
  const uint32_t n = input.vertex_count;
  assert(n >= 1 && "a graph has a start");
  const ArcLists blocks = input_successors(input);
  const std::vector<uint8_t> reached = reachable_from_start(blocks, work);

  // Rule 2: unreachable blocks. Rule 3: which blocks split. Rule 4: each
  // reachable block's arcs without repeats (reported once), in one pass.
  PrimeNote dropped{NoteKind::kUnreachableDropped, {}, {}};
  PrimeNote split{NoteKind::kSelfArcSplit, {}, {}};
  PrimeNote repeated{NoteKind::kRepeatedArcsMerged, {}, {}};
  std::vector<uint32_t> seen(size_t{n} + 1, 0), reported(size_t{n} + 1, 0);
  std::vector<uint8_t> has_self_arc(size_t{n} + 1, 0);
  ArcLists unique;  // by block, with 0 unused
  unique.first.assign(2, 0);
  unique.heads.reserve(input.arcs.size());
  for (uint32_t v = 1; v <= n; ++v) {
    if (!reached[v]) {
      dropped.vertices.push_back(v);
    } else {
      for (const uint32_t w : blocks.of(v)) {
        if (w == v) has_self_arc[v] = 1;
        if (seen[w] != v) {
          seen[w] = v;
          unique.heads.push_back(w);
        } else if (reported[w] != v) {
          reported[w] = v;
          repeated.arcs.push_back({static_cast<uint16_t>(v), static_cast<uint16_t>(w)});
        }
      }
      work.add(blocks.degree(v) + 1);
      if (has_self_arc[v]) split.vertices.push_back(v);
    }
    unique.first.push_back(static_cast<uint32_t>(unique.heads.size()));
  }

  // Vertex numbers in block order: a body, then its test.
  AnalysedGraph g;
  std::vector<uint32_t> id(size_t{n} + 1, kNone);
  g.origins.reserve(size_t{n} + split.vertices.size() + 1);
  for (uint32_t v = 1; v <= n; ++v) {
    if (!reached[v]) continue;
    id[v] = static_cast<uint32_t>(g.origins.size());
    if (has_self_arc[v]) {
      g.origins.push_back({VertexSource::kBody, v, 0});
      g.origins.push_back({VertexSource::kTest, v, 0});
    } else {
      g.origins.push_back({VertexSource::kBlock, v, 0});
    }
  }
  const uint32_t split_count = static_cast<uint32_t>(g.origins.size());

  // The arcs; an arc into a split block enters its body.
  ArcLists arcs;
  arcs.first.reserve(size_t{split_count} + 1);
  arcs.heads.reserve(unique.heads.size() + split.vertices.size());
  for (uint32_t v = 1; v <= n; ++v) {
    if (!reached[v]) continue;
    if (has_self_arc[v]) {
      arcs.heads.push_back(id[v] + 1);  // body -> test
      arcs.first.push_back(static_cast<uint32_t>(arcs.heads.size()));
    }
    for (const uint32_t w : unique.of(v)) arcs.heads.push_back(id[w]);
    arcs.first.push_back(static_cast<uint32_t>(arcs.heads.size()));
    work.add(unique.degree(v) + 1);
  }
  assert(arcs.vertex_count() == split_count);

  // Rule 5: the stop. One block without successors is it, unless it is the
  // start, which then has none and is alone; otherwise a fresh end.
  std::vector<uint32_t> sinks;
  for (uint32_t v = 0; v < split_count; ++v) {
    if (arcs.degree(v) == 0) sinks.push_back(v);
  }
  const bool fresh_end = sinks.size() != 1 || sinks[0] == 0;
  g.start = 0;
  g.stop = fresh_end ? split_count : sinks[0];

  // Rule 6: every loop that no arc leaves gets an arc from its entry to the
  // stop. Tarjan's numbering makes such loops exactly the components no arc
  // leaves; a block without successors is one of its own, never a loop.
  const StrongComponents parts = strong_components(arcs, work);
  std::vector<bool> left(parts.count, false);
  std::vector<uint32_t> size(parts.count, 0), entry(parts.count, kNone);
  for (uint32_t v = 0; v < split_count; ++v) {
    ++size[parts.component[v]];
    for (const uint32_t w : arcs.of(v)) {
      const uint32_t c = parts.component[w];
      if (c == parts.component[v]) continue;
      left[parts.component[v]] = true;
      if (w < entry[c]) entry[c] = w;  // the first block in block order entered from outside
    }
    work.add(arcs.degree(v) + 1);
  }
  entry[parts.component[0]] = 0;                    // the start enters its own component
  std::vector<uint32_t> extra(split_count, kNone);  // an arc appended to a vertex's list
  std::vector<uint32_t> loop_note(parts.count, kNone);
  std::vector<PrimeNote> loops;
  for (uint32_t v = 0; v < split_count; ++v) {
    const uint32_t c = parts.component[v];
    if (left[c] || size[c] < 2) continue;
    if (loop_note[c] == kNone) {
      loop_note[c] = static_cast<uint32_t>(loops.size());
      const uint16_t stop_block = fresh_end ? 0 : static_cast<uint16_t>(g.origins[g.stop].block);
      loops.push_back({NoteKind::kClosedLoopOpened,
                       {g.origins[entry[c]].block},
                       {{static_cast<uint16_t>(g.origins[entry[c]].block), stop_block}}});
      extra[entry[c]] = g.stop;
    }
    // Halves of one block lie in one loop, body first: the block once.
    if (v != entry[c] && g.origins[v].source != VertexSource::kTest &&
        g.origins[v].block != g.origins[entry[c]].block) {
      loops[loop_note[c]].vertices.push_back(g.origins[v].block);
    }
  }
  if (fresh_end) {
    for (const uint32_t v : sinks) extra[v] = g.stop;
    g.origins.push_back({VertexSource::kEnd, 0, 0});
  }

  // The final lists: each vertex's arcs, then the one a rule added.
  const uint32_t count = static_cast<uint32_t>(g.origins.size());
  if (!fresh_end && loops.empty()) {
    g.successors = std::move(arcs);
  } else if (!split_decisions(arcs, extra, g, work)) {
    append_arcs(arcs, extra, count, g.successors);
  }
  work.add(count + g.successors.heads.size());

  if (!dropped.vertices.empty()) notes.push_back(std::move(dropped));
  if (!split.vertices.empty()) notes.push_back(std::move(split));
  if (!repeated.arcs.empty()) notes.push_back(std::move(repeated));
  if (fresh_end && sinks.size() >= 2) {
    PrimeNote joined{NoteKind::kSinksJoined, {}, {}};
    for (const uint32_t v : sinks) joined.vertices.push_back(g.origins[v].block);
    notes.push_back(std::move(joined));
  } else if (fresh_end && sinks.size() == 1) {
    notes.push_back({NoteKind::kStartWithoutSuccessors, {1}, {}});
  }
  for (PrimeNote& loop : loops) notes.push_back(std::move(loop));
  return g;
}

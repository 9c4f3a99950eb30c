#include "graph/arc_store.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "graph/vertex.h"
#include "memory/arena.h"
#include "memory/list_room.h"

namespace {

// A cell for a list that a vertex makes after its first: only bare edits do
// that. Never given back, nor the room they lie in: entries of any graph may
// name them.
ListCell* spare_cell() {
  static auto* const room = new Arena;
  return new (room->take(sizeof(ListCell), alignof(ListCell))) ListCell;
}

Vertex& target_of(const ArcEnd& successor) { return *successor.target(); }

// An entry names a vertex by the address of its record, whose lowest bit is free.
static_assert(alignof(Vertex) >= 2, "a record's address leaves the lowest bit free");

}  // namespace

ListCell* ArcStore::cell_of(Vertex& u) {
  SuccessorList& out = u.out_neighbors;
  if (out.cell_ != nullptr) return out.cell_;
  out.cell_ = out.home_.owner == nullptr ? &out.home_ : spare_cell();
  out.cell_->owner = &u;
  return out.cell_;
}

void ArcStore::add_arc(Vertex& u, Vertex& v) {
  ListCell* cell = cell_of(u);
  const uint32_t out = u.out_neighbors.append(ArcEnd::to_target(&v, kNoTwin));
  const uint32_t in = v.in_neighbors.append(ArcEnd::from_list(cell, out));
  u.out_neighbors.at(out).twin = in;
  ++u.out_degree;
  ++v.in_degree;
}

void ArcStore::add_arcs(std::span<const std::shared_ptr<Vertex>> vertices,
                        std::span<const Arc> arcs) {
  // Each list is sized once for all its new arcs, then every arc is written
  // straight to its place at both ends, in input order.
  const size_t n = vertices.size();
  std::vector<uint32_t> added(2 * n, 0);  // successors of each vertex, then predecessors
  for (const Arc& arc : arcs) {
    assert(arc.from >= 1 && arc.from <= n && arc.to >= 1 && arc.to <= n &&
           "arc endpoint out of range");
    ++added[arc.from - 1U];
    ++added[n + arc.to - 1U];
  }
  // For each vertex what an arc writes at its ends, side by side: an arc
  // reads one place for each end and never waits on the records it writes to.
  struct Ends {
    const Vertex* vertex;
    const ListCell* source;  // what its predecessor entries name
    ArcEnd* successors;
    ArcEnd* predecessors;
    uint32_t next_successor;
    uint32_t next_predecessor;
  };
  // Lists without room yet, the usual case, share one piece carved in
  // vertex order: one allocation for the graph instead of two per vertex.
  // Each list's room is whole grains of the arena, so that the arena can take
  // it back like any of its blocks when the list outgrows it.
  const auto room_bytes = [](uint32_t count) {
    return (size_t{count} * sizeof(ArcEnd) + Arena::kGrain - 1) / Arena::kGrain * Arena::kGrain;
  };
  size_t carved = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = *vertices[i];
    if (!v.out_neighbors.has_room()) carved += room_bytes(added[i]);
    if (!v.in_neighbors.has_room()) carved += room_bytes(added[n + i]);
  }
  auto* room =
      carved == 0 ? nullptr : static_cast<std::byte*>(list_room().allocate(carved, Arena::kGrain));
  const auto carve = [&room, &room_bytes](ArcEndArray& list, uint32_t count) {
    if (count == 0 || list.has_room()) return;
    const size_t bytes = room_bytes(count);
    list.adopt_room(reinterpret_cast<ArcEnd*>(room), static_cast<uint32_t>(bytes / sizeof(ArcEnd)));
    room += bytes;
  };
  const auto ends = std::make_unique_for_overwrite<Ends[]>(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = *vertices[i];
    const uint32_t successors = added[i], predecessors = added[n + i];
    const ListCell* source = successors != 0 ? cell_of(v) : nullptr;
    carve(v.out_neighbors, successors);
    carve(v.in_neighbors, predecessors);
    const uint32_t first_successor = v.out_neighbors.append_unset(successors);
    const uint32_t first_predecessor = v.in_neighbors.append_unset(predecessors);
    ends[i] = {&v,
               source,
               v.out_neighbors.data(),
               v.in_neighbors.data(),
               first_successor,
               first_predecessor};
    v.out_degree += successors;
    v.in_degree += static_cast<int32_t>(predecessors);
  }
  for (size_t i = 0; i < arcs.size(); ++i) {
    Ends& source = ends[arcs[i].from - 1U];
    Ends& target = ends[arcs[i].to - 1U];
    const uint32_t out = source.next_successor++;
    const uint32_t in = target.next_predecessor++;
    source.successors[out] = ArcEnd::to_target(target.vertex, in);
    target.predecessors[in] = ArcEnd::from_list(source.source, out);
  }
}

void ArcStore::compact_successors(Vertex& u) {
  SuccessorList& out = u.out_neighbors;
  out.compact(
      [](const ArcEnd& link, uint32_t /*from*/, uint32_t to) {
        if (link.twin != kNoTwin) target_of(link).in_neighbors.at(link.twin).twin = to;
      },
      &out.bookmark_);
}

void ArcStore::compact_predecessors(Vertex& v) {
  v.in_neighbors.compact([](const ArcEnd& link, uint32_t /*from*/, uint32_t to) {
    if (link.twin != kNoTwin) link.source()->out_neighbors.at(link.twin).twin = to;
  });
}

void ArcStore::erase_successor(Vertex& u, uint32_t p) {
  if (u.out_neighbors.erase_position(p)) compact_successors(u);
}

void ArcStore::erase_predecessor(Vertex& v, uint32_t p) {
  if (v.in_neighbors.erase_position(p)) compact_predecessors(v);
}

void ArcStore::erase_successor_leaving_predecessor(Vertex& u, uint32_t p) {
  const ArcEnd link = u.out_neighbors.at(p);
  if (link.twin != kNoTwin) {
    // Its predecessor entry must not follow the list if it is handed over.
    target_of(link).in_neighbors.at(link.twin) = ArcEnd::from_source(&u);
  } else {
    --u.out_neighbors.unmatched_;
  }
  erase_successor(u, p);
  --u.out_degree;
}

void ArcStore::erase_predecessor_leaving_successor(Vertex& v, uint32_t p) {
  const ArcEnd link = v.in_neighbors.at(p);
  if (link.twin != kNoTwin) {
    SuccessorList& out = link.source()->out_neighbors;
    out.at(link.twin).twin = kNoTwin;
    ++out.unmatched_;
  }
  erase_predecessor(v, p);
  --v.in_degree;
}

void ArcStore::detach(std::span<Vertex* const> taken, const ListCell* handed) {
  // Arcs out of the taken vertices: each successor entry goes with the
  // predecessor entry that it knows, in constant time.
  for (Vertex* x : taken) {
    SuccessorList& out = x->out_neighbors;
    if (handed != nullptr && out.cell_ == handed) continue;
    for (uint32_t p = out.first_position(); p < out.end_position(); p = out.next_position(p)) {
      const ArcEnd link = out.at(p);
      Vertex& w = target_of(link);
      if (link.twin != kNoTwin) {
        erase_predecessor(w, link.twin);
        --w.in_degree;
        continue;
      }
      // An arc left unmatched: as removing x from w's predecessors would,
      // the first entry for x goes, if there is one.
      const uint32_t q = first_position_of(w.in_neighbors, x);
      if (q == w.in_neighbors.end_position()) continue;
      erase_predecessor_leaving_successor(w, q);
    }
    // The list keeps its cell: no entry names it now, and its next arcs may.
    out.forget_entries();
    out.unmatched_ = 0;
    out.bookmark_ = kNoPlace;
    x->out_degree = 0;
  }
  // Arcs into them: each predecessor entry takes its successor entry along,
  // but for the arcs of the handed list, which stay as they are.
  for (Vertex* x : taken) {
    PredecessorList& in = x->in_neighbors;
    for (uint32_t p = in.first_position(); p < in.end_position(); p = in.next_position(p)) {
      const ArcEnd link = in.at(p);
      if (handed != nullptr && link.names_list(handed)) continue;
      Vertex& owner = *link.source();
      SuccessorList& owner_out = owner.out_neighbors;
      if (handed != nullptr && owner_out.cell_ == handed) {
        // An old arc of the vertex whose list is handed on: that list stays whole.
      } else if (owner_out.unmatched_ > 0) {
        // Arcs left unmatched by a bare remove_in_neighbor: as removing x
        // from the owner's successors would, the first entry for x goes.
        const uint32_t q = first_position_of(owner_out, x);
        if (q != owner_out.end_position()) {
          const ArcEnd occurrence = owner_out.at(q);
          if (occurrence.twin == kNoTwin) {
            --owner_out.unmatched_;
          } else {
            in.at(occurrence.twin).twin = kNoTwin;  // that entry's arc is gone
          }
          erase_successor(owner, q);
          --owner.out_degree;
        }
        // This entry's own arc, if it stays, has no predecessor entry now.
        // Read again: the erasure may have moved the owner's entries.
        if (const uint32_t own = in.at(p).twin; own != kNoTwin) {
          owner_out.at(own).twin = kNoTwin;
          ++owner_out.unmatched_;
        }
      } else if (link.twin != kNoTwin) {
        erase_successor(owner, link.twin);
        --owner.out_degree;
      }
      in.hollow(p);
    }
    compact_predecessors(*x);
    x->in_degree = static_cast<int32_t>(in.size());
  }
}

void ArcStore::fold_sole_successor(Vertex& first, Vertex& last) {
  PredecessorList& in = last.in_neighbors;
  const ArcEnd link = in.at(in.first_position());
  assert(in.size() == 1 && link.source() == &first && link.twin != kNoTwin &&
         "the first member is the last one's only predecessor");
  erase_successor(first, link.twin);
  in.forget_entries();
  last.in_degree = 0;
  drop_successors(first);
  take_successors(first, last);
}

void ArcStore::drop_successors(Vertex& first) {
  SuccessorList& out = first.out_neighbors;
  for (uint32_t p = out.first_position(); p < out.end_position(); p = out.next_position(p)) {
    const ArcEnd link = out.at(p);
    // The predecessor entry stays, naming this list's cell and so `first`.
    if (link.twin != kNoTwin) target_of(link).in_neighbors.at(link.twin).twin = kNoTwin;
  }
  out.forget_entries();
  out.unmatched_ = 0;
  out.bookmark_ = kNoPlace;
  out.cell_ = nullptr;  // a ghost now: the entries left naming it name `first`
  first.out_degree = 0;
}

void ArcStore::take_successors(Vertex& first, Vertex& last) {
  SuccessorList& to = first.out_neighbors;
  SuccessorList& from = last.out_neighbors;
  assert(to.empty() && to.cell_ == nullptr && "the list it takes the place of was dropped");
  to.take_room_of(from);
  std::swap(to.cell_, from.cell_);
  std::swap(to.unmatched_, from.unmatched_);
  std::swap(to.bookmark_, from.bookmark_);
  if (to.cell_ != nullptr) to.cell_->owner = &first;
  first.out_degree = static_cast<uint32_t>(to.size());
  last.out_degree = 0;
}

void ArcStore::rematch_successors(Vertex& u) {
  SuccessorList& out = u.out_neighbors;
  if (out.unmatched_ == 0) return;
  std::vector<uint32_t> unmatched;
  for (uint32_t p = out.first_position(); p < out.end_position(); p = out.next_position(p)) {
    if (out.at(p).twin == kNoTwin) unmatched.push_back(p);
  }
  // An entry for u that the list's own arcs do not hold: one left from an
  // earlier list of u, or from an arc removed at u's end alone.
  ListCell* cell = out.cell_;
  for (const uint32_t p : unmatched) {
    PredecessorList& in = target_of(out.at(p)).in_neighbors;
    uint32_t q = in.first_position();
    while (q < in.end_position() && (in.at(q).names_list(cell) || in.vertex_at(q) != &u))
      q = in.next_position(q);
    if (q == in.end_position()) continue;
    erase_predecessor(target_of(out.at(p)), q);  // it has no successor entry
    --target_of(out.at(p)).in_degree;
  }
  for (uint32_t p = out.first_position(); p < out.end_position(); p = out.next_position(p)) {
    ArcEnd& link = out.at(p);
    if (link.twin != kNoTwin) continue;
    Vertex& w = target_of(link);
    link.twin = w.in_neighbors.append(ArcEnd::from_list(cell, p));
    ++w.in_degree;
  }
  out.unmatched_ = 0;
}

void ArcStore::forget_arcs(Vertex& v) {
  v.in_neighbors.forget_entries();
  v.in_neighbors.release();
  SuccessorList& out = v.out_neighbors;
  out.forget_entries();
  out.release();
  out.unmatched_ = 0;
  out.bookmark_ = kNoPlace;
  out.cell_ = nullptr;
}

void ArcStore::sort_successors(SuccessorList& out, bool (*less)(const Vertex*, const Vertex*)) {
  // Sorted in compact form, as pairs that keep each entry's twin; then every
  // predecessor entry learns where its successor entry went.
  out.compact([](const ArcEnd&, uint32_t, uint32_t) {});
  ArcEnd* const begin = &out.at(out.first_position());
  const size_t size = out.size();
  // Parallel arcs to a few vertices, as many as two million: the distinct
  // targets are sorted, and the entries put in their groups in place, so
  // that the sort costs the list once and its distinct targets' sort, not
  // size log size comparisons.
  const auto by_target = [less](const ArcEnd& a, const ArcEnd& b) {
    return less(a.target(), b.target());
  };
  // Up to kShort entries (the usual if-then-else and case) are sorted as
  // they are, and so is a list of more than kMostGroups distinct targets,
  // which the scan for them stops at.
  constexpr size_t kShort = 64, kMostGroups = 256;
  std::unordered_map<const Vertex*, uint32_t> group_of;
  std::vector<const Vertex*> targets;
  for (size_t i = 0; size > kShort && i < size && targets.size() <= kMostGroups; ++i) {
    if (group_of.try_emplace(begin[i].target(), static_cast<uint32_t>(targets.size())).second)
      targets.push_back(begin[i].target());
  }
  if (size <= kShort || targets.size() > kMostGroups) {
    std::sort(begin, begin + size, by_target);
  } else {
    RunWork::count(size);
    std::vector<uint32_t> order(targets.size());
    for (uint32_t g = 0; g < order.size(); ++g) order[g] = g;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return less(targets[a], targets[b]); });
    // The groups' places in sorted order, then each entry swapped into its
    // group's next free place (American flag sort): every swap settles one.
    std::vector<uint32_t> count(targets.size(), 0), next(targets.size()), end(targets.size());
    for (size_t i = 0; i < size; ++i) ++count[group_of[begin[i].target()]];
    uint32_t place = 0;
    for (const uint32_t g : order) {
      next[g] = place;
      place += count[g];
      end[g] = place;
    }
    for (const uint32_t g : order) {
      while (next[g] < end[g]) {
        const uint32_t home = group_of[begin[next[g]].target()];
        if (home == g) {
          ++next[g];
        } else {
          std::swap(begin[next[g]], begin[next[home]++]);
        }
      }
    }
    RunWork::count(2 * size);
  }
  for (uint32_t p = out.first_position(); p < out.end_position(); ++p) {
    const ArcEnd& link = out.at(p);
    if (link.twin != kNoTwin) link.target()->in_neighbors.at(link.twin).twin = p;
  }
  out.bookmark_ = kNoPlace;
}

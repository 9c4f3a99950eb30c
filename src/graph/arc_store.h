// The arcs of the graph store, both ends kept in step: the operations that the
// vertex-list operations and the contraction are made of.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph/neighbor_list.h"
#include "io/graph_data.h"

class Vertex;

/// The one writer of the neighbour lists and the degrees: every change to
/// either end of an arc, and to the degree that counts it, is made here, so
/// that both ends stay in step. Every arc u -> v has a successor entry in u's
/// list and, while it is matched, a predecessor entry in v's list; each knows
/// the other's position (an ArcEnd). So either end is erased in constant
/// time, whichever end a caller holds.
///
/// The cost of a whole run, summed over its steps: every entry is created
/// once, when its arc is read, and erased at most once; handing a successor
/// list to another vertex moves no entry; compacting a list moves each entry
/// at most twice per hole it clears, and every hole is an erased entry; a
/// dropped list touches each of its entries once and is never read again.
/// So the store's work over a run is O(n + m), whatever the graph's shape.
/// An emptied list keeps its room, and a list handed on leaves the room of
/// the list it replaces to the vertex it came from: a graph holds the room it
/// was built with until it is released, and a run allocates no lists.
struct ArcStore {
  /// The cell of u's successor list, given when the list has none: u's own,
  /// unless an earlier list of u still has it.
  static ListCell* cell_of(Vertex& u);

  /// Appends the arc u -> v at both ends, with both degrees.
  static void add_arc(Vertex& u, Vertex& v);
  /// add_arc for each arc in order, each list's room taken once.
  static void add_arcs(std::span<const std::shared_ptr<Vertex>> vertices,
                       std::span<const Arc> arcs);

  /// Erases u's successor entry at p and lowers u's out_degree; its
  /// predecessor entry, if any, is left without a successor entry and names u
  /// itself from then on.
  static void erase_successor_leaving_predecessor(Vertex& u, uint32_t p);
  /// Erases v's predecessor entry at p and lowers v's in_degree; its
  /// successor entry, if any, is left unmatched.
  static void erase_predecessor_leaving_successor(Vertex& v, uint32_t p);

  /// Detaches every vertex of `taken`, as delete_vertex does one at a time,
  /// except that the successor list `handed` (the cell of a taken vertex's
  /// list, or null) keeps its entries and their predecessor entries.
  static void detach(std::span<Vertex* const> taken, const ListCell* handed);

  /// detach({last}, last's list) for a `last` whose one predecessor entry is
  /// `first`'s, then take_successors: the contraction of every sequence, in
  /// constant time.
  static void fold_sole_successor(Vertex& first, Vertex& last);

  /// `first` gives up its successor list: the vertices it led to keep their
  /// predecessor entries for it, which no longer have a successor entry.
  static void drop_successors(Vertex& first);
  /// `first` takes `last`'s successor list whole, in place of its own, which
  /// must be empty: every predecessor entry of those arcs now names `first`.
  static void take_successors(Vertex& first, Vertex& last);

  /// Gives every entry of u's list that has no predecessor entry one, as
  /// detaching u and adding its arcs again would: the first predecessor
  /// entry for u of each such arc's target goes first, if there is one.
  static void rematch_successors(Vertex& u);

  /// Empties both lists without touching the other ends: for releasing a
  /// whole graph, whose every list is emptied.
  static void forget_arcs(Vertex& v);

  /// Sorts a successor list with a strict weak order on vertices, and tells
  /// every predecessor entry of its arcs where its successor entry went.
  static void sort_successors(SuccessorList& out, bool (*less)(const Vertex*, const Vertex*));

 private:
  static void erase_successor(Vertex& u, uint32_t p);
  static void erase_predecessor(Vertex& v, uint32_t p);
  static void compact_successors(Vertex& u);
  static void compact_predecessors(Vertex& v);
};

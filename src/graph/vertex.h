// The vertex record of a flow graph and the operations on the vertex list.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph/neighbor_list.h"
#include "io/graph_data.h"
#include "text/text.h"

/// One statement or decision of the flow graph, always created shared by
/// create_vertex_list; shared_reference turns a plain handle into a shared one.
class Vertex {
 public:
  /// An ordered list of shared references: the vertex list, a member list.
  using VertexList = std::vector<std::shared_ptr<Vertex>>;

  NeighborList in_neighbors;
  NeighborList out_neighbors;
  int32_t in_degree = 0;     ///< always in_neighbors.size()
  uint32_t out_degree = 0;   ///< always out_neighbors.size()
  int16_t state = 0;         ///< 0 unvisited, 1 on the traversal path, 2 finished
  uint16_t id = 0;           ///< vertex number, 1-based
  uint16_t post_number = 0;  ///< finishing number, 0 while never finished
  int32_t contract_mark = 0;
  Text label;  ///< expression text

  // Bookkeeping of the store's batch operations, zero between them.
  uint32_t tally = 0;  ///< erasures still owed to this vertex in one list
  bool being_detached = false;
  bool queued = false;

  /// Removes the first occurrence of w from out_neighbors; nothing if absent.
  void remove_out_neighbor(const std::shared_ptr<Vertex>& w);
  /// Removes the first occurrence of w from in_neighbors; nothing if absent.
  void remove_in_neighbor(const std::shared_ptr<Vertex>& w);
  /// Empties both lists, keeping their room, and zeroes the degrees. The
  /// other ends' entries for this vertex are the caller's to take away.
  void drop_own_arcs() {
    out_neighbors.clear();
    in_neighbors.clear();
    out_degree = 0;
    in_degree = 0;
  }
};

/// Vertices 1..n, labelled "1", without arcs. Position i holds vertex i + 1.
Vertex::VertexList create_vertex_list(uint32_t n);

/// Appends the arc u→v on both ends. Precondition: 1 <= u, v <= list.size().
void add_edge(Vertex::VertexList& list, uint32_t u, uint32_t v);

/// add_edge for each arc in order, with every list allocated once at its
/// final length. Precondition: every endpoint lies in 1..list.size().
void add_edges(Vertex::VertexList& list, std::span<const Arc> arcs);

/// Room that the long neighbour lists of a graph with so many arcs take.
size_t list_room_bytes(size_t arcs);

/// Removes every arc that touches v, from v and from its former neighbours.
/// v keeps its label and numbers and stays in every list that holds it.
/// `list` is not consulted.
void delete_vertex(Vertex::VertexList& list, std::shared_ptr<Vertex> v);

/// delete_vertex on each vertex of `doomed`, done at once: the end state is
/// the same in any order, and each neighbour list is passed over once. Lists
/// keep their capacity (delete_vertex gives an emptied list's back).
/// Precondition: every successor entry is matched by a predecessor entry.
/// `replaced`, when given, is a vertex whose successor list the caller sets
/// anew right afterwards: it is left as it is, its entries for the doomed
/// vertices included, and so is its out_degree.
void detach_vertices(const std::vector<Vertex*>& doomed, const Vertex* replaced = nullptr);

/// Empties every vertex's neighbour lists, then the list itself. The
/// degree counters are left as they were.
void free_vertex_list(Vertex::VertexList& list);

/// The shared reference to v that the vertex list holds.
/// Precondition: v is list[v->id - 1].
inline const std::shared_ptr<Vertex>& shared_reference(const Vertex::VertexList& list,
                                                       const Vertex* v) {
  return list[static_cast<size_t>(v->id) - 1];
}

/// Asks the processor for v's record ahead of a read. Its fields span two
/// cache lines; the reference count, just before them, shares the first.
inline void prefetch_vertex(const Vertex* v) {
  __builtin_prefetch(v);
  __builtin_prefetch(reinterpret_cast<const char*>(v) + sizeof(Vertex) - 1);
}

/// The front of v's successors, or nullptr when it has none.
inline Vertex* first_successor(const Vertex& v) {
  return v.out_neighbors.empty() ? nullptr : v.out_neighbors.front();
}

/// Identity of two vertex handles. A missing vertex (nullptr) is identical to
/// nothing, not even to another missing vertex.
inline bool is_same_vertex(const Vertex* a, const Vertex* b) { return a != nullptr && a == b; }

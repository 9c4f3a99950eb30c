// The vertex record of a flow graph and the operations on the vertex list.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph/neighbor_list.h"
#include "io/graph_data.h"
#include "text/text.h"

/// Where the finishing-order traversal stands with a vertex.
enum class VisitState : uint8_t {
  kUnvisited = 0,
  kOnPath = 1,    ///< entered, not yet finished: an arc to it is a back arc
  kFinished = 2,  ///< has its post_number
};

/// One statement or decision of the flow graph, always created shared by
/// create_vertex_list; shared_reference turns a plain handle into a shared one.
class Vertex {
 public:
  /// An ordered list of shared references: the vertex list, a member list.
  using VertexList = std::vector<std::shared_ptr<Vertex>>;

  PredecessorList in_neighbors;
  SuccessorList out_neighbors;
  int32_t in_degree = 0;    ///< always in_neighbors.size()
  uint32_t out_degree = 0;  ///< always out_neighbors.size()
  VisitState state = VisitState::kUnvisited;
  uint16_t id = 0;           ///< vertex number, 1-based
  uint16_t post_number = 0;  ///< finishing number, 0 while never finished
  int32_t contract_mark = 0;
  Text label;  ///< expression text

  /// Removes the first occurrence of w from out_neighbors; nothing if absent.
  /// The other end is not touched: w keeps this vertex among its predecessors.
  void remove_out_neighbor(const std::shared_ptr<Vertex>& w);
  /// Removes the first occurrence of w from in_neighbors; nothing if absent.
  /// The other end is not touched.
  void remove_in_neighbor(const std::shared_ptr<Vertex>& w);
};

/// Vertices 1..n, labelled "1", without arcs. Position i holds vertex i + 1.
Vertex::VertexList create_vertex_list(uint32_t n);

/// Appends the arc u→v on both ends. Precondition: 1 <= u, v <= list.size().
void add_edge(Vertex::VertexList& list, uint32_t u, uint32_t v);

/// add_edge for each arc in order, with every list allocated once at its
/// final length. Precondition: every endpoint lies in 1..list.size().
void add_edges(Vertex::VertexList& list, std::span<const Arc> arcs);

/// Removes every arc that touches v, from v and from its former neighbours.
/// v keeps its label and numbers and stays in every list that holds it.
/// `list` is not consulted.
void delete_vertex(Vertex::VertexList& list, std::shared_ptr<Vertex> v);

/// What a contraction does to the store, at once: every vertex of `taken` is
/// detached as delete_vertex would, then `first` gets the successor list that
/// `last` had, in place of its own, and every former successor of `last` has
/// `first` among its predecessors where it had `last`. The vertices that
/// `first` led to keep `first` among their predecessors. When `last` is in
/// `taken` (last_among_taken) its list changes owner whole, in constant time;
/// otherwise `first` gets a copy. Costs O(1) besides the entries removed, each once.
void fold_successors(std::span<Vertex* const> taken, Vertex& first, Vertex& last,
                     bool last_among_taken);

/// fold_successors({last}, first, last) for a `last` whose only predecessor
/// is `first`, as in every sequence. Precondition: last.in_degree is 1, its
/// entry is for an arc of first's list, and first is not last.
void fold_sole_successor(Vertex& first, Vertex& last);

/// Empties every vertex's neighbour lists, then the list itself. The
/// degree counters are left as they were.
void free_vertex_list(Vertex::VertexList& list);

/// The shared reference to v that the vertex list holds.
/// Precondition: v is list[v->id - 1].
inline const std::shared_ptr<Vertex>& shared_reference(const Vertex::VertexList& list,
                                                       const Vertex* v) {
  return list[static_cast<size_t>(v->id) - 1];
}

/// The front of v's successors, or nullptr when it has none.
inline Vertex* first_successor(const Vertex& v) {
  return v.out_neighbors.empty() ? nullptr : v.out_neighbors.front();
}

/// Identity of two vertex handles. A missing vertex (nullptr) is identical to
/// nothing, not even to another missing vertex.
inline bool is_same_vertex(const Vertex* a, const Vertex* b) { return a != nullptr && a == b; }

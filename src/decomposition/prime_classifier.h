// Recognition of the prime structure that begins at one vertex.
#pragma once

#include <utility>

#include "decomposition/member_list.h"
#include "graph/vertex.h"

/// The prime code and the members in the order that the contraction and the
/// expression text rely on: the first member survives the contraction, the
/// last member's successors pass to it, and for 'f' the second is the body.
///
///   'a' isolated   'b' sequence   'c' if-then       'd' if-then-else
///
///       v              v              v                   v
///                      |             / |                 / |
///                      w         body  |                r  s
///                                    | |                 | |
///                                    join                 j
///
///   members: v         v, w         v, body, join     v, r, s, j
///
///   'e' case             'f' pre-tested loop     'g' post-tested loop
///
///        v                  v <--+                 head <--+
///     /  |  |             / |    |                   |     |
///   w1  w2 .. wk      exit  body-+                   v ----+
///     |  |  |                                        |
///        j                                          exit
///
///   v, w1 .. wk, j      v, body, exit            head, v, exit
///
/// '0' means no structure; its members are empty, or the vertex and the case
/// branches that matched before the first that did not.
using PrimeMatch = std::pair<char, MemberList>;

/// What a '0' answer lists, and so where a case test starts.
enum class NoMatchMembers {
  /// The vertex and the case branches before the first mismatch: the test
  /// reads the branches from the front.
  kListed,
  /// Nothing, for the pass, which ignores them: the test resumes at the
  /// successor list's bookmark, where the list's last test stopped, and
  /// moves the bookmark to where it stops. A case ('e') then lists only v
  /// and the join: the pass reads the branches from v's successors, and the
  /// contraction only the first and the last member, so that a case of two
  /// million branches lists two.
  kOmittedResumingScan,
};

/// Classifies the structure that begins at v in the current graph, from local
/// facts: degrees, first successors, identity and finishing numbers. Changes
/// nothing in the graph but, with kOmittedResumingScan, the bookmark of v's
/// successor list, so that a long list handed on from loop head to loop head
/// is not read again each time. A vertex without arcs (including a detached
/// one) gives 'a'.
PrimeMatch whichPrimeSubgraph(Vertex* v, NoMatchMembers no_match = NoMatchMembers::kListed);

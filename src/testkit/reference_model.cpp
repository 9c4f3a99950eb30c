/*
 * Computes the label text of a small graph by shrinking it step by step. A depth-first walk from
 * the vertices without incoming arcs fixes a finishing order, and each vertex in it is matched
 * once against a few shapes. On a match, write extends a label and contract then folds the shape
 * into its first member. That order matters, because write reads arcs and labels through links
 * that contract cuts. Vertices are detached, never erased, so positions stay valid.
 */
#include "testkit/reference_model.h"

#include <algorithm>

namespace {

using Id = size_t;  // a vertex's position
constexpr Id kNone = static_cast<Id>(-1);

struct Node {
  std::vector<Id> in, out;  // neighbour positions, in arc order
  int state = 0;
  // Finishing number from 1; 0 means the walk never reached the vertex.
  int post = 0;
  int mark = 0;
  std::string label = "1";
};

struct Model {
  std::vector<Node> v;
  std::vector<Id> order;  // finishing order

  void erase_first(std::vector<Id>& list, Id x) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) list.erase(it);
  }
  Id first(Id x) const { return v[x].out.empty() ? kNone : v[x].out.front(); }
  // A missing successor equals nothing, so two vertices without successors do not count as
  // meeting.
  bool same(Id a, Id b) const { return a != kNone && a == b; }

  void visit(Id x) {  // recursive: the model is only run on small graphs
    v[x].state = 1;
    for (size_t i = 0; i < v[x].out.size(); ++i) {
      if (v[v[x].out[i]].state == 0) visit(v[x].out[i]);
    }
    order.push_back(x);
    v[x].post = static_cast<int>(order.size());
    v[x].state = 2;
  }

  // Removes each arc from both ends, one copy per pass, so repeated arcs and arcs to itself are
  // cleared too.
  void detach(Id x) {
    while (!v[x].out.empty()) {
      const Id w = v[x].out.back();
      erase_first(v[w].in, x);
      erase_first(v[x].out, w);
    }
    while (!v[x].in.empty()) {
      const Id w = v[x].in.back();
      erase_first(v[w].out, x);
      erase_first(v[x].in, w);
    }
  }

  // Returns a code and the members, '0' meaning no match. The first member survives contraction
  // and the last is the exit whose outgoing arcs it inherits, so their order matters.
  std::pair<char, std::vector<Id>> classify(Id x) const {
    const Node& n = v[x];
    if (n.in.empty() && n.out.empty()) return {'a', {x}};
    if (n.out.size() == 1) {
      if (v[n.out[0]].in.size() == 1) return {'b', {x, n.out[0]}};
      return {'0', {}};
    }
    if (n.out.size() == 2) {
      const Id r = n.out[0], s = n.out[1];
      if (v[r].out.size() == 1 && v[s].out.size() == 1 && same(first(r), first(s)))
        return {'d', {x, r, s, first(r)}};
      if ((v[r].out.size() == 1 && same(first(r), s)) ||
          (v[s].out.size() == 1 && same(first(s), r)))
        return {'c', v[r].in.size() == 1 ? std::vector<Id>{x, r, s} : std::vector<Id>{x, s, r}};
      if (same(first(r), x) || same(first(s), x)) {
        // A neighbour that finished later is the loop's head. For e to h, h to t, t to h and s,
        // the numbers are s 1, t 2, h 3, so at t the result is 'g' with h first.
        if (v[r].post > n.post) return {'g', {r, x, s}};
        if (v[s].post > n.post) return {'g', {s, x, r}};
        return {'f', same(first(r), x) ? std::vector<Id>{x, r, s} : std::vector<Id>{x, s, r}};
      }
      return {'0', {}};
    }
    if (n.out.size() > 2) {
      const Id j = first(n.out[0]);
      std::vector<Id> members{x};
      for (Id w : n.out) {
        if (!same(first(w), j)) return {'0', members};
        members.push_back(w);
      }
      members.push_back(j);
      return {'e', members};
    }
    return {'0', {}};
  }

  void contract(const std::vector<Id>& m, char code) {
    const Id f = m.front(), l = m.back();
    // Copied now, because detaching the exit empties its list.
    const std::vector<Id> saved = v[l].out;
    std::vector<Id> work{l};
    // This body leads back to the head, so walking backwards from the exit would not find it.
    if (code == 'f') work.push_back(m[1]);
    while (!work.empty()) {
      const Id x = work.back();
      work.pop_back();
      if (v[x].mark != 0) continue;
      v[x].mark = 1;
      for (Id p : v[x].in) {
        // Stops the walk at the head and at whatever finished after it.
        if (v[p].post < v[f].post) work.push_back(p);
      }
      detach(x);
    }
    v[f].out = saved;
    for (Id p : saved) v[p].in.push_back(f);
    // The kept vertex must be unmarked, or a later contraction would skip it.
    v[f].mark = 0;
  }

  std::string group(Id x) const { return "(" + v[x].label + ")"; }

  void write(char code, const std::vector<Id>& m, Id x) {
    Node& n = v[x];
    const Id a = n.out.empty() ? kNone : n.out[0];
    const Id b = n.out.size() < 2 ? kNone : n.out[1];
    switch (code) {
      case 'a':
        n.label = group(x);
        break;
      case 'b':
        // Two plain vertices in a row give "1(21)".
        n.label += "(2" + v[a].label + ")";
        break;
      case 'c': {
        const bool a_body = same(first(a), b);
        n.label += "(3" + group(a_body ? a : b) + group(a_body ? b : a) + ")";
        break;
      }
      case 'd':
      case 'e': {
        // Two branches write 6 and three write 7. Sorting by label makes the text independent of
        // arc order; the shared exit is written last, unsorted.
        std::string text = "(" + std::to_string(n.out.size() + 4);
        std::sort(n.out.begin(), n.out.end(), [&](Id p, Id q) { return v[p].label < v[q].label; });
        for (Id w : n.out) text += group(w);
        n.label += text + group(first(n.out[0])) + ")";
        break;
      }
      case 'f': {
        const bool a_body = same(first(a), x);
        n.label += "(4" + group(a_body ? a : b) + group(a_body ? b : a) + ")";
        break;
      }
      case 'g':
        // Here the head is m[0], not x, and only the head's label outlives the contraction.
        v[m[0]].label += "(5" + group(x) + group(m[2]) + ")";
        break;
      default:
        break;
    }
  }
};

}  // namespace

// Arcs number vertices from 1 and positions start at 0. It needs n of at least 1, since the answer
// is the label at position 0; a lone vertex gives "C(G): (1)".
std::string reference_line(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>>& arcs) {
  Model model;
  model.v.resize(n);
  for (const auto& [u, w] : arcs) {
    model.v[u - 1].out.push_back(w - 1);
    model.v[w - 1].in.push_back(u - 1);
  }
  for (Id x = 0; x < n; ++x) {
    if (model.v[x].state == 0 && model.v[x].in.empty()) model.visit(x);
  }
  for (size_t i = 0; i < model.order.size(); ++i) {
    const Id x = model.order[i];
    const auto [code, members] = model.classify(x);
    if (code == '0') continue;
    model.write(code, members, x);
    model.contract(members, code);
  }
  return "C(G): " + model.v[0].label;
}

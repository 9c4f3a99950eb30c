#include "primes/text_order.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "primes/lexicographic_ranks.h"

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// The characters that can follow a text, in byte order: they index the
// ranks of each text, and `kOpen` stands for "(" after a head.
enum Follow : uint32_t { kEnd = 0, kClose = 1, kComma = 2, kSemicolon = 3, kOpen = 4 };
constexpr char kFollowChar[] = {'\0', ')', ',', ';', '('};
constexpr uint32_t bit(uint32_t follow) { return 1u << follow; }

struct Item {
  uint32_t node;
  uint32_t level;
  uint32_t first_part = 0, part_count = 0;
  uint32_t variants = 0;    // bits of the followers it is ranked with
  uint32_t parent = kNone;  // the part that lists it
};

struct Part {
  uint32_t node;     // the prime, or the run's first P1
  uint32_t run = 0;  // the length of a run of P1s, 0 for a prime
  uint32_t variants = 0;
  bool sorts = false;  // lists its children by their text
  uint32_t first_child = 0, child_count = 0;
};

bool lists_by_text(PrimeName name) {
  return name == PrimeName::kD1 || name == PrimeName::kCase || name == PrimeName::kUnnamed;
}

// A key of a head with its follower, unique to the text: family, numbers,
// follower.
uint64_t head_key(const PrimeDecomposition& d, const Part& part, uint32_t follow) {
  uint64_t family = 0, first = 0, second = 0;
  if (part.run != 0) {
    family = 3;
    first = part.run;
  } else {
    const PrimeNode& n = d.nodes[part.node];
    switch (n.name) {
      case PrimeName::kCase:
        family = 0;
        first = n.branches;
        break;
      case PrimeName::kD0:
      case PrimeName::kD1:
      case PrimeName::kD2:
      case PrimeName::kD3:
      case PrimeName::kD4:
        family = 1;
        first = static_cast<uint64_t>(n.name) - static_cast<uint64_t>(PrimeName::kD0);
        break;
      case PrimeName::kL2:
        family = 2;
        break;
      case PrimeName::kUnnamed:
        family = 4;
        first = n.nodes;
        second = n.arcs;
        break;
    }
  }
  assert(first < (1u << 18) && second < (uint64_t{1} << 35));
  return ((second << 18 | first) << 3 | follow) << 3 | family;
}

std::string head_text(const PrimeDecomposition& d, const Part& part, uint32_t follow) {
  std::string text = part.run != 0 ? std::string("P") : prime_head(d.nodes[part.node]);
  if (part.run != 0) text += std::to_string(part.run);
  if (follow != kEnd) text += kFollowChar[follow];
  return text;
}

// Distinct head keys, found by open addressing.
class HeadKeys {
 public:
  explicit HeadKeys(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, kNone);
    shift_ = 64;
    for (size_t s = size; s > 1; s /= 2) --shift_;
  }
  // The index of `key` among the distinct keys, added if new.
  uint32_t index(uint64_t key, PrimeWork& work) {
    for (size_t s = (key * 0x9E3779B97F4A7C15ull) >> shift_;; s = (s + 1) & (slots_.size() - 1)) {
      work.add(1);
      if (slots_[s] == kNone) {
        slots_[s] = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        return slots_[s];
      }
      if (keys_[slots_[s]] == key) return slots_[s];
    }
  }
  size_t size() const { return keys_.size(); }

 private:
  std::vector<uint32_t> slots_;
  std::vector<uint64_t> keys_;
  unsigned shift_;
};

}  // namespace

void order_printed_children(PrimeDecomposition& d, PrimeWork& work) {
  // The items and parts, breadth first: each level's in one range.
  // Each node is at most one item, one part and one listed child.
  std::vector<Item> items;
  std::vector<Part> parts;
  std::vector<uint32_t> children;  // the items each part lists, by part
  items.reserve(d.nodes.size());
  parts.reserve(d.nodes.size());
  children.reserve(d.nodes.size());
  items.push_back({d.root, 0});
  for (uint32_t i = 0; i < items.size(); ++i) {
    const PrimeNode& node = d.nodes[items[i].node];
    items[i].first_part = static_cast<uint32_t>(parts.size());
    const auto add_part = [&](uint32_t n, uint32_t run) { parts.push_back({n, run}); };
    if (node.kind == PrimeNodeKind::kSequence) {
      const auto list = d.parts(node);
      for (size_t p = 0; p < list.size();) {
        if (d.nodes[list[p]].kind != PrimeNodeKind::kP1) {
          add_part(list[p++], 0);
          continue;
        }
        const size_t begin = p;
        while (p < list.size() && d.nodes[list[p]].kind == PrimeNodeKind::kP1) ++p;
        add_part(list[begin], static_cast<uint32_t>(p - begin));
      }
    } else {
      add_part(items[i].node, node.kind == PrimeNodeKind::kP1 ? 1 : 0);
    }
    items[i].part_count = static_cast<uint32_t>(parts.size()) - items[i].first_part;
    for (uint32_t p = items[i].first_part; p < parts.size(); ++p) {
      const bool last = p + 1 == parts.size();
      parts[p].variants = i == 0 ? 0 : last ? items[i].variants : bit(kSemicolon);
      if (parts[p].run != 0) continue;
      const PrimeNode& prime = d.nodes[parts[p].node];
      const auto slots = d.slots(prime);
      const auto is_p1 = [&](const PrimeSlot& s) {
        return d.nodes[s.node].kind == PrimeNodeKind::kP1;
      };
      parts[p].first_child = static_cast<uint32_t>(children.size());
      const auto list = [&](uint32_t child) {
        children.push_back(static_cast<uint32_t>(items.size()));
        items.push_back({child, items[i].level + 2});
        items.back().parent = p;
      };
      if (lists_by_text(prime.name)) {
        for (const PrimeSlot& s : slots) {
          if (!is_p1(s)) list(s.node);
        }
      } else if (!std::all_of(slots.begin(), slots.end(), is_p1)) {
        for (const PrimeSlot& s : slots) list(s.node);
      }
      parts[p].child_count = static_cast<uint32_t>(children.size()) - parts[p].first_child;
      parts[p].sorts = lists_by_text(prime.name) && parts[p].child_count >= 2;
      // A child is ranked for what compares it: the sort of its siblings
      // (at the end), and its part's own rank (followed by ')' or ','). A
      // text that no sort ever reaches is not ranked at all.
      const bool ranked = parts[p].variants != 0;
      for (uint32_t c = 0; c < parts[p].child_count; ++c) {
        uint32_t& variants = items[children[parts[p].first_child + c]].variants;
        if (parts[p].sorts) {
          variants = bit(kEnd) | (ranked ? bit(kClose) | bit(kComma) : 0);
        } else if (ranked) {
          variants = c + 1 == parts[p].child_count ? bit(kClose) : bit(kComma);
        }
      }
    }
    work.add(items[i].part_count + 1);
  }
  const uint32_t levels = items.back().level + 2;  // items at even levels, parts at odd
  std::vector<uint32_t> part_level(parts.size());
  // One spare level, empty, below the deepest parts.
  std::vector<uint32_t> item_start(levels + 2, 0), part_start(levels + 2, 0);
  for (uint32_t i = 0; i < items.size(); ++i) {
    ++item_start[items[i].level + 1];
    for (uint32_t p = items[i].first_part; p < items[i].first_part + items[i].part_count; ++p) {
      part_level[p] = items[i].level + 1;
      ++part_start[items[i].level + 2];
    }
  }
  for (uint32_t l = 0; l <= levels; ++l) {
    item_start[l + 1] += item_start[l];
    part_start[l + 1] += part_start[l];
  }

  // Heads: one dense rank per level, in the byte order of their texts.
  std::vector<uint32_t> head_of(parts.size() * 5, kNone);  // by part and follower
  std::vector<uint32_t> head_level_rank;
  std::vector<uint32_t> heads_at(levels + 1, 0);  // distinct heads at each level
  {
    HeadKeys keys(parts.size() + 16);
    std::vector<uint32_t> uses;  // part * 5 + follower
    uses.reserve(3 * parts.size());
    for (uint32_t p = 0; p < parts.size(); ++p) {
      if (parts[p].variants == 0) continue;
      for (uint32_t f = kEnd; f <= kOpen; ++f) {
        const bool used = parts[p].child_count > 0 ? f == kOpen : (parts[p].variants & bit(f));
        if (!used) continue;
        head_of[p * 5 + f] = keys.index(head_key(d, parts[p], f), work);
        uses.push_back(p * 5 + f);
      }
    }
    // The distinct heads in byte order, as texts.
    std::vector<std::string> texts(keys.size());
    for (const uint32_t u : uses) {
      if (texts[head_of[u]].empty()) texts[head_of[u]] = head_text(d, parts[u / 5], u % 5);
    }
    std::vector<uint32_t> by_text(keys.size());
    for (uint32_t k = 0; k < by_text.size(); ++k) by_text[k] = k;
    std::sort(by_text.begin(), by_text.end(),
              [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
    std::vector<uint32_t> global(keys.size());
    for (uint32_t r = 0; r < by_text.size(); ++r) global[by_text[r]] = r;
    work.add(uses.size() + keys.size());
    // Dense per level: the uses by global rank, then stably by level.
    std::vector<uint32_t> at(keys.size() + 1, 0), by_rank(uses.size()), by_level(uses.size());
    for (const uint32_t u : uses) ++at[global[head_of[u]] + 1];
    for (size_t r = 0; r < keys.size(); ++r) at[r + 1] += at[r];
    for (const uint32_t u : uses) by_rank[at[global[head_of[u]]]++] = u;
    std::vector<uint32_t> level_at(levels + 1, 0);
    for (const uint32_t u : by_rank) ++level_at[part_level[u / 5] + 1];
    for (uint32_t l = 0; l < levels; ++l) level_at[l + 1] += level_at[l];
    for (const uint32_t u : by_rank) by_level[level_at[part_level[u / 5]]++] = u;
    head_level_rank.assign(parts.size() * 5, kNone);
    for (size_t i = 0; i < by_level.size(); ++i) {
      const uint32_t u = by_level[i];
      const uint32_t l = part_level[u / 5];
      const bool same = i > 0 && part_level[by_level[i - 1] / 5] == l &&
                        global[head_of[by_level[i - 1]]] == global[head_of[u]];
      if (!same) ++heads_at[l];
      head_level_rank[u] = heads_at[l] - 1;
    }
    work.add(3 * uses.size() + keys.size() + levels);
  }

  // Items of each level in block order of their entries, for the ties.
  std::vector<uint32_t> by_entry(items.size());
  {
    const uint32_t n = d.graph.vertex_count();
    std::vector<uint32_t> at(size_t{n} + 1, 0), sorted(items.size());
    for (const Item& item : items) ++at[d.nodes[item.node].entry + 1];
    for (uint32_t v = 0; v < n; ++v) at[v + 1] += at[v];
    for (uint32_t i = 0; i < items.size(); ++i) sorted[at[d.nodes[items[i].node].entry]++] = i;
    std::vector<uint32_t> level_at(item_start.begin(), item_start.end());
    for (const uint32_t i : sorted) by_entry[level_at[items[i].level]++] = i;
    work.add(2 * items.size() + n);
  }

  // From the deepest level up: order the lists of the parts, then rank.
  std::vector<uint32_t> item_rank(items.size() * 3, kNone), part_rank(parts.size() * 4, kNone);
  std::vector<uint32_t> distinct_at(levels + 2, 0);
  SymbolStrings strings;
  std::vector<uint32_t> owner, ranks, piece, at, fill(parts.size(), 0);
  RankingScratch scratch;
  for (uint32_t level = levels; level-- > 1;) {
    strings.clear();
    owner.clear();
    uint32_t alphabet = 0;
    if (level % 2 == 1) {
      // The children of parts that list by text, in (text, entry) order.
      const uint32_t below = level + 1;
      at.assign(size_t{distinct_at[below]} + 1, 0);
      for (uint32_t i = item_start[below]; i < item_start[below + 1]; ++i) {
        const uint32_t x = by_entry[i];
        if (parts[items[x].parent].sorts) ++at[item_rank[x * 3 + kEnd] + 1];
      }
      for (uint32_t r = 0; r < distinct_at[below]; ++r) at[r + 1] += at[r];
      std::vector<uint32_t>& ordered = piece;
      ordered.resize(at[distinct_at[below]]);
      for (uint32_t i = item_start[below]; i < item_start[below + 1]; ++i) {
        const uint32_t x = by_entry[i];
        if (parts[items[x].parent].sorts) ordered[at[item_rank[x * 3 + kEnd]]++] = x;
      }
      for (const uint32_t x : ordered) {
        const uint32_t p = items[x].parent;
        children[parts[p].first_child + fill[p]++] = x;
      }
      work.add(2 * (item_start[below + 1] - item_start[below]) + distinct_at[below]);
      // Each part with each follower: its head, then its list's ranks and
      // the follower.
      const uint32_t heads = heads_at[level];
      alphabet = 4 + heads + distinct_at[below];
      for (uint32_t p = part_start[level]; p < part_start[level + 1]; ++p) {
        for (uint32_t f = kEnd; f <= kSemicolon; ++f) {
          if (!(parts[p].variants & bit(f))) continue;
          piece.clear();
          if (parts[p].child_count == 0) {
            piece.push_back(4 + head_level_rank[p * 5 + f]);
          } else {
            piece.push_back(4 + head_level_rank[p * 5 + kOpen]);
            for (uint32_t c = 0; c < parts[p].child_count; ++c) {
              const uint32_t x = children[parts[p].first_child + c];
              const uint32_t follower = c + 1 == parts[p].child_count ? kClose : kComma;
              piece.push_back(4 + heads + item_rank[x * 3 + follower]);
            }
            piece.push_back(f);
          }
          strings.add(piece);
          owner.push_back(p * 4 + f);
        }
      }
    } else {
      // Each item with each follower: its parts' ranks, the last one's
      // with the item's follower.
      alphabet = distinct_at[level + 1];
      for (uint32_t x = item_start[level]; x < item_start[level + 1]; ++x) {
        const Item& item = items[x];
        for (uint32_t f = kEnd; f <= kComma; ++f) {
          if (!(item.variants & bit(f))) continue;
          piece.clear();
          for (uint32_t p = item.first_part; p < item.first_part + item.part_count; ++p) {
            const bool last = p + 1 == item.first_part + item.part_count;
            piece.push_back(part_rank[p * 4 + (last ? f : kSemicolon)]);
          }
          strings.add(piece);
          owner.push_back(x * 3 + f);
        }
      }
    }
    distinct_at[level] = lexicographic_ranks(strings, alphabet, ranks, scratch, work);
    for (uint32_t s = 0; s < owner.size(); ++s) {
      (level % 2 == 1 ? part_rank : item_rank)[owner[s]] = ranks[s];
    }
  }

  // The lists, in the order found.
  d.printed_list.clear();
  d.printed_list.reserve(children.size());
  for (const Part& part : parts) {
    if (part.run != 0) continue;
    PrimeNode& prime = d.nodes[part.node];
    prime.first_printed = static_cast<uint32_t>(d.printed_list.size());
    prime.printed_count = part.child_count;
    for (uint32_t c = 0; c < part.child_count; ++c) {
      d.printed_list.push_back(items[children[part.first_child + c]].node);
    }
  }
  work.add(items.size() + parts.size());
}

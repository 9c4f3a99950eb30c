#include "io/graph_reader.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "graph/arena.h"

namespace {

std::string at(const TextPosition& where) {
  return "line " + std::to_string(where.line) + ", column " + std::to_string(where.column) + ": ";
}

std::string describe_byte(int c) {
  if (c < 0) return "the end of the input";
  if (c >= 0x21 && c <= 0x7E) return std::string("'") + static_cast<char>(c) + "'";
  static const char* const kHex = "0123456789abcdef";
  return std::string("byte 0x") + kHex[(c >> 4) & 0xF] + kHex[c & 0xF];
}

}  // namespace

uint32_t read_vertex_count(NumberScanner& scanner) {
  const NumberScanner::Token count = scanner.next();
  switch (count.status) {
    case NumberScanner::Status::kEnd:
      if (!scanner.saw_input()) throw InputError("the input is empty; expected the vertex count");
      throw InputError("the input holds only white space; expected the vertex count");
    case NumberScanner::Status::kNoDigits:
      throw InputError(at(count.where) + "expected the vertex count, found " +
                       describe_byte(count.found));
    case NumberScanner::Status::kTooLarge:
      throw InputError(at(count.where) + "the vertex count is above 4294967295; at most " +
                       std::to_string(kMaxVertices) + " vertices are supported");
    case NumberScanner::Status::kNumber:
      break;
  }
  if (count.value == 0) {
    throw InputError(at(count.where) + "the vertex count is 0; a graph needs at least one vertex");
  }
  if (count.value > kMaxVertices) {
    throw InputError(at(count.where) + "the vertex count " + std::to_string(count.value) +
                     " is above the limit of " + std::to_string(kMaxVertices) +
                     " vertices (vertex and finishing numbers are 16-bit)");
  }
  return count.value;
}

void read_arcs(NumberScanner& scanner, Vertex::VertexList& list) {
  // The arcs are gathered first, so that every neighbour list is allocated
  // once at its final length; they are stored in input order all the same.
  const auto n = static_cast<uint32_t>(list.size());
  std::vector<uint16_t> arcs;  // vertex numbers are 16-bit
  // An arc takes at least four bytes ("1 2" and a separator): room for as
  // many as the rest of a file could hold spares the copies of growing.
  // Bounded, since the arc list may stop long before the file does.
  constexpr uint64_t kMostReserved = uint64_t{32} << 20;  // entries
  if (!memory_is_limited()) {
    try {
      arcs.reserve(std::min(scanner.bytes_left_hint() / 2, kMostReserved));
    } catch (const std::bad_alloc&) {
      // Only a hint: the list grows as it goes instead.
    }
  }
  for (;;) {
    const NumberScanner::Token u = scanner.next();
    if (u.status != NumberScanner::Status::kNumber) break;
    const NumberScanner::Token v = scanner.next();
    if (v.status != NumberScanner::Status::kNumber) break;
    for (const uint32_t endpoint : {u.value, v.value}) {
      if (endpoint < 1 || endpoint > n) {
        throw InputError(at(u.where) + "the arc " + std::to_string(u.value) + " " +
                         std::to_string(v.value) + " names vertex " + std::to_string(endpoint) +
                         ", outside 1.." + std::to_string(n));
      }
    }
    arcs.push_back(static_cast<uint16_t>(u.value));
    arcs.push_back(static_cast<uint16_t>(v.value));
  }
  add_edges(list, arcs);
}

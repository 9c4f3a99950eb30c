#include "io/native_reader.h"

#include <new>
#include <string>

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

ArcListEnd end_of(const NumberScanner::Token& stop, bool cut_a_pair) {
  switch (stop.status) {
    case NumberScanner::Status::kNoDigits:
      return ArcListEnd::kNoNumber;
    case NumberScanner::Status::kTooLarge:
      return ArcListEnd::kTooLarge;
    case NumberScanner::Status::kEnd:
    case NumberScanner::Status::kNumber:
      break;
  }
  return cut_a_pair ? ArcListEnd::kUnpaired : ArcListEnd::kEndOfInput;
}

}  // namespace

NativeGraph read_native_graph(NumberScanner& scanner, size_t arc_room) {
  NativeGraph result;
  const uint32_t n = read_vertex_count(scanner);
  result.graph.vertex_count = n;
  std::vector<Arc>& arcs = result.graph.arcs;
  try {
    arcs.reserve(arc_room);
  } catch (const std::bad_alloc&) {
    // Only a hint: the list grows as it goes instead.
  }
  for (;;) {
    const NumberScanner::Token u = scanner.next();
    if (u.status != NumberScanner::Status::kNumber) {
      result.stop = u;
      break;
    }
    const NumberScanner::Token v = scanner.next();
    if (v.status != NumberScanner::Status::kNumber) {
      result.stop = v;
      result.unpaired = u;
      break;
    }
    for (const uint32_t endpoint : {u.value, v.value}) {
      if (endpoint < 1 || endpoint > n) {
        throw InputError(at(u.where) + "the arc " + std::to_string(u.value) + " " +
                         std::to_string(v.value) + " names vertex " + std::to_string(endpoint) +
                         ", outside 1.." + std::to_string(n));
      }
    }
    arcs.push_back({static_cast<uint16_t>(u.value), static_cast<uint16_t>(v.value)});
  }
  result.end = end_of(result.stop, result.unpaired.has_value());
  return result;
}

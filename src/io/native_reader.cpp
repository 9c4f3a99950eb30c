/*
 * Pulls tokens from the scanner in a single pass: first the vertex count, then pairs until a token
 * is not a number. A bad count or an endpoint out of range throws at once, while a list that
 * merely stops is returned with the arcs read so far and the token that stopped it. early_end
 * later turns that record into an error, which is returned and not thrown, so the caller chooses
 * what to do with it.
 */
#include "io/native_reader.h"

#include <new>
#include <string>

namespace {

// A negative c stands for the end of the input. Space and control bytes are shown in hex, since
// quoting them would be unreadable: a tab gives "byte 0x09".
std::string describe_byte(int c) {
  if (c < 0) return "the end of the input";
  if (c >= 0x21 && c <= 0x7E) return std::string("'") + static_cast<char>(c) + "'";
  static const char* const kHex = "0123456789abcdef";
  return std::string("byte 0x") + kHex[(c >> 4) & 0xF] + kHex[c & 0xF];
}

// What stands where a number was expected: a byte, or a sign and the byte
// after it. The token's position is the first of them.
std::string describe_no_digits(const NumberScanner::Token& t) {
  if (t.sign == 0) return describe_byte(t.found);
  return std::string("'") + t.sign + "' followed by " + describe_byte(t.found);
}

NumberScanner::Token read_vertex_count(NumberScanner& scanner) {
  const NumberScanner::Token count = scanner.next();
  switch (count.status) {
    case NumberScanner::Status::kEnd:
      if (!scanner.saw_input()) throw InputError("the input is empty; expected the vertex count");
      throw InputError("the input holds only white space; expected the vertex count");
    case NumberScanner::Status::kNoDigits:
      throw InputError("expected the vertex count, found " + describe_no_digits(count),
                       count.where);
    case NumberScanner::Status::kTooLarge:
      // Beyond 18 digits typed() returns a phrase, which needs commas around it: "the vertex
      // count, a number of 25 digits, is above 4294967295".
      throw InputError("the vertex count" +
                           (count.digits > 18 ? ", " + count.typed() + "," : " " + count.typed()) +
                           " is above 4294967295; at most " + std::to_string(kMaxVertices) +
                           " vertices are supported",
                       count.where);
    case NumberScanner::Status::kNumber:
      break;
  }
  if (count.value == 0) {
    throw InputError("the vertex count is 0; a graph needs at least one vertex", count.where);
  }
  // A negative count ends here too: "-1" has wrapped to 4294967295, and quoted() shows both forms.
  if (count.value > kMaxVertices) {
    throw InputError("the vertex count " + count.quoted() + " is above the limit of " +
                         std::to_string(kMaxVertices) +
                         " vertices (vertex and finishing numbers are 16-bit)",
                     count.where);
  }
  return count;
}

// cut_a_pair matters only at the end of the input: "4 1 2 3" leaves 3 alone and gives kUnpaired,
// while "4 1 2 3,4" stops at the comma and gives kNoNumber although 3 is dropped there as well.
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
  const NumberScanner::Token count = read_vertex_count(scanner);
  const uint32_t n = count.value;
  result.graph.vertex_count = n;
  std::vector<Arc>& arcs = result.graph.arcs;
  try {
    arcs.reserve(arc_room);
  } catch (const std::bad_alloc&) {
    // Only a hint: the list grows as it goes instead.
  }
  for (bool first = true;; first = false) {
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
    // Checked only once both numbers are read, so a lone last number outside the range is reported
    // as unpaired and not as a bad vertex. Negative numbers have wrapped to large values and fail
    // the same test.
    for (const NumberScanner::Token* endpoint : {&u, &v}) {
      if (endpoint->value >= 1 && endpoint->value <= n) continue;
      std::string message = "the arc " + u.typed() + " " + v.typed() + " names vertex " +
                            endpoint->quoted() + ", outside 1.." + std::to_string(n);
      // A first line of two numbers reads like an arc: say what it is.
      if (first && u.where.line == count.where.line && v.where.line > count.where.line) {
        // For "1 2" on one line and "2 3" on the next, the count is 1 and the first pair is 2 and
        // 2, taken from two lines. That split suggests the count was left out.
        message += " (the first number of the input, " + count.typed() +
                   ", is the vertex count; the arcs follow it)";
      }
      throw InputError(message, u.where);
    }
    // The casts lose nothing: both values are at most n, which read_vertex_count has held to
    // kMaxVertices, a 16-bit limit.
    arcs.push_back({static_cast<uint16_t>(u.value), static_cast<uint16_t>(v.value)});
  }
  result.end = end_of(result.stop, result.unpaired.has_value());
  return result;
}

std::optional<InputError> early_end(const NativeGraph& g) {
  if (g.end == ArcListEnd::kEndOfInput) return std::nullopt;
  if (g.end == ArcListEnd::kUnpaired) {
    // unpaired is set here, because end_of gives kUnpaired only for a cut pair.
    return InputError(
        "the number " + g.unpaired->typed() + " is the last, without a partner to make an arc with",
        g.unpaired->where);
  }
  const std::string found = g.end == ArcListEnd::kNoNumber ? describe_no_digits(g.stop)
                                                           : g.stop.typed() + ", above 4294967295,";
  const std::string expected =
      g.unpaired ? "the second number of the arc that begins with " + g.unpaired->typed()
                 : "a vertex number";
  return InputError("found " + found + " where " + expected + " should be", g.stop.where);
}

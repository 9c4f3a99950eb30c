/*
 * Turns function graphs into the bytes of a payload and back again. The writer starts its buffer
 * with a header whose length is still zero, appends the unit's texts and then each function, and
 * fills in the length at the end. The reader walks a section from header to header and decodes one
 * payload at a time, passing the unit and then its functions to the sink. Both sides number texts
 * in the order they first appear, so writing and reading must visit the fields in exactly the same
 * order.
 */
#include "io/graph_record.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// Version 1, after the header:
//   unit      text producer, text stage, text directory, text source
//   function  (until the payload ends)
//             text name, place location, number n (blocks);
//             when n <= kMaxVertices: n × text block,
//             number 0 (no lines) or 1 then n × place,
//             number m (arcs), m × (number from, number to)
//   place     number first (0: unknown, nothing follows),
//             else text file, number last - first
//   text      number 0, then number length and the bytes: a new text, the
//             next in the payload's table; or number k >= 1: the k-th one
//   number    unsigned LEB128, at most 32 bits
// Texts are numbered per payload, so that payloads concatenated by a linker
// each read alone.

namespace {

void put_u16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Overwrites four bytes that are already in the buffer, where put_u16 appends; `at + 4` must not
// exceed the buffer's size.
void put_u32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

uint32_t get_u32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // bits gathered so far.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}

uint16_t get_u16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

GraphRecordWriter::GraphRecordWriter(const RecordedUnit& unit) {
  bytes_ = kRecordMagic;
  put_u16(bytes_, kRecordVersion);
  put_u16(bytes_, 0);
  // Magic, version, zero field and these four bytes add up to kRecordHeaderBytes, so the unit's
  // first text starts right after the header.
  bytes_.append(4, '\0');  // the length, once known
  text(unit.producer);
  text(unit.stage);
  text(unit.directory);
  text(unit.source);
}

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte, which the reader's size checks rely on.
void GraphRecordWriter::number(uint64_t value) {
  do {
    const auto low = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
    bytes_ += static_cast<char>(value != 0 ? low | 0x80 : low);
  } while (value != 0);
}

void GraphRecordWriter::text(std::string_view text) {
  // The size is taken before the insertion, so the first text gets number 1, and 0 stays free to
  // announce a new text.
  const auto [found, added] =
      texts_.emplace(std::string(text), static_cast<uint32_t>(texts_.size() + 1));
  if (!added) {
    number(found->second);
    return;
  }
  number(0);
  number(text.size());
  bytes_ += text;
}

void GraphRecordWriter::lines(const SourceLines& lines) {
  if (!lines.known()) {
    number(0);
    return;
  }
  number(lines.first);
  text(lines.file);
  // The span is unsigned, so `last` must not be below `first`; a single line gives 0.
  number(lines.last - lines.first);
}

void GraphRecordWriter::add(const FunctionGraph& f) {
  ++functions_;
  text(f.name);
  lines(f.location);
  const uint32_t n = f.graph.vertex_count;
  number(n);
  // Name, place and count are already written, and read_function stops after the same three, so
  // the next function follows directly.
  if (n > kMaxVertices) return;
  for (const std::string_view block : f.blocks) text(block);
  number(f.lines.empty() ? 0 : 1);
  for (const SourceLines& block_lines : f.lines) lines(block_lines);
  number(f.graph.arcs.size());
  for (const Arc& arc : f.graph.arcs) {
    number(arc.from);
    number(arc.to);
  }
}

// Call it once, after the last add: the length is computed from the finished buffer, which is then
// moved out of the writer.
std::string GraphRecordWriter::finish() {
  put_u32(bytes_, 8, static_cast<uint32_t>(bytes_.size() - kRecordHeaderBytes));
  return std::move(bytes_);
}

namespace {

// A payload's body, read from the front; every read checks what is left.
class Body {
 public:
  Body(std::string_view bytes, size_t offset, NameTable& names)
      : bytes_(bytes), offset_(offset), names_(names) {}

  bool done() const { return at_ == bytes_.size(); }
  size_t left() const { return bytes_.size() - at_; }

  uint32_t number(const char* what) {
    const size_t start = at_;
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (at_ == bytes_.size()) throw fault(start, std::string(what) + " is cut short");
      const auto byte = static_cast<unsigned char>(bytes_[at_++]);
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      // The fifth byte arrives at shift 28 and may add only four more bits, so FF FF FF FF 0F is
      // the largest number accepted. Refusing a continuation bit there also ends the loop before
      // the shift can grow further.
      if (value > std::numeric_limits<uint32_t>::max() || (shift == 28 && (byte & 0x80) != 0)) {
        throw fault(start, std::string(what) + " is larger than 32 bits");
      }
      if ((byte & 0x80) == 0) return static_cast<uint32_t>(value);
    }
  }

  std::string_view text(const char* what) {
    const size_t start = at_;
    const uint32_t k = number(what);
    if (k != 0) {
      if (k > texts_.size()) {
        throw fault(start, std::string(what) + " refers to text " + std::to_string(k) + " of " +
                               std::to_string(texts_.size()));
      }
      // Numbers count from 1, the vector from 0. With four distinct new texts for the unit, the
      // first new text of a function is number 5.
      return texts_[k - 1];
    }
    const uint32_t length = number(what);
    if (length > left()) throw fault(start, std::string(what) + " is cut short");
    const std::string_view kept = names_.intern(bytes_.substr(at_, length));
    at_ += length;
    // Empty texts are numbered too, just as the writer does; leaving one out would shift every
    // later reference.
    texts_.push_back(kept);
    return kept;
  }

  SourceLines place(const char* what) {
    SourceLines lines;
    lines.first = number(what);
    if (!lines.known()) return lines;
    lines.file = text(what);
    const size_t start = at_;
    const uint32_t span = number(what);
    if (span > std::numeric_limits<uint32_t>::max() - lines.first) {
      throw fault(start, std::string(what) + " ends beyond line 4294967295");
    }
    lines.last = lines.first + span;
    return lines;
  }

  /// An error at `at`, a position in the body, as an offset in the section.
  InputError fault(size_t at, const std::string& detail) const {
    // For a payload at byte 0, body position 14 is reported as byte 26, the 12 header bytes
    // included.
    return InputError("byte " + std::to_string(offset_ + at) + ": " + detail);
  }
  size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  size_t offset_;  // of the body in the section
  size_t at_ = 0;
  NameTable& names_;
  std::vector<std::string_view> texts_;
};

void read_function(Body& body, const std::shared_ptr<NameTable>& names, RecordSink& sink) {
  FunctionGraph f;
  f.names = names;
  f.name = body.text("a function's name");
  f.location = body.place("the function's place");
  const size_t size_at = body.at();
  const uint32_t n = body.number("the function's block count");
  const std::string name(f.name);
  // An oversized function costs only itself, since the body now stands at the next one; the faults
  // thrown below give up the rest of the payload.
  if (n > kMaxVertices) {
    sink.function_failed(f.name,
                         InputError("function " + name + " has " + std::to_string(n) +
                                    " blocks, above the limit of " + std::to_string(kMaxVertices)));
    return;
  }
  if (n == 0) throw body.fault(size_at, "function " + name + " has no blocks");
  // Each block takes at least a byte, so a count the payload cannot hold
  // is refused before anything is allocated for it.
  if (n > body.left()) throw body.fault(size_at, "function " + name + " is cut short");
  f.graph.vertex_count = n;
  f.blocks.reserve(n);
  for (uint32_t v = 0; v < n; ++v) f.blocks.push_back(body.text("a block's name"));
  const size_t lines_at = body.at();
  const uint32_t has_lines = body.number("whether the blocks have lines");
  if (has_lines > 1)
    throw body.fault(lines_at,
                     "the blocks' lines are marked " + std::to_string(has_lines) + ", not 0 or 1");
  if (has_lines == 1) {
    f.lines.reserve(n);
    for (uint32_t v = 0; v < n; ++v) f.lines.push_back(body.place("a block's lines"));
  }
  const uint32_t m = body.number("the function's arc count");
  // An arc takes at least two bytes, so with 10 bytes left at most 5 are reserved, whatever count
  // is claimed. A count that is too high then fails in number() when the bytes run out.
  f.graph.arcs.reserve(std::min<size_t>(m, body.left() / 2));
  for (uint32_t i = 0; i < m; ++i) {
    const size_t arc_at = body.at();
    const uint32_t from = body.number("an arc"), to = body.number("an arc");
    if (from == 0 || from > n || to == 0 || to > n) {
      throw body.fault(arc_at, "function " + name + " has the arc " + std::to_string(from) +
                                   " -> " + std::to_string(to) + ", outside 1.." +
                                   std::to_string(n));
    }
    // Both ends are at most n, which is at most 65535, so the narrowing loses nothing.
    f.graph.arcs.push_back({static_cast<uint16_t>(from), static_cast<uint16_t>(to)});
  }
  // Reached only when the whole function has been read, so the sink gets no partial graph.
  sink.function(std::move(f));
}

void read_payload(std::string_view payload, size_t offset, const std::shared_ptr<NameTable>& names,
                  RecordSink& sink) {
  // The body sees this payload alone, so a wrong count or length inside it cannot run into the
  // next one.
  Body body(payload.substr(kRecordHeaderBytes), offset + kRecordHeaderBytes, *names);
  RecordedUnit unit;
  unit.payload = payload;
  unit.producer = body.text("the producer");
  unit.stage = body.text("the stage");
  unit.directory = body.text("the directory");
  unit.source = body.text("the source file");
  // The unit has no share in the name table and its payload is a view of the input, so a sink that
  // keeps the unit must look after the lifetime of both.
  sink.unit(unit);
  while (!body.done()) read_function(body, names, sink);
}

}  // namespace

void read_graph_records(std::string_view bytes, RecordSink& sink) {
  // One table serves all payloads, while text numbers start again with each Body.
  const auto names = std::make_shared<NameTable>();
  size_t at = 0;
  for (;;) {
    while (at < bytes.size() && bytes[at] == '\0') ++at;  // alignment between payloads
    if (at == bytes.size()) return;
    const std::string place = "byte " + std::to_string(at) + ": ";
    // The size is tested first; it also guarantees that the header fields read below lie within
    // the input.
    if (bytes.size() - at < kRecordHeaderBytes ||
        bytes.substr(at, kRecordMagic.size()) != kRecordMagic) {
      throw InputError(place + "no payload begins here (it begins with \"" +
                       std::string(kRecordMagic) + "\")");
    }
    const uint16_t version = get_u16(bytes, at + 4);
    const uint16_t reserved = get_u16(bytes, at + 6);
    const uint32_t length = get_u32(bytes, at + 8);
    const size_t body = at + kRecordHeaderBytes;
    if (length > bytes.size() - body) {
      throw InputError(place + "a payload of " + std::to_string(length) + " bytes, of which " +
                       std::to_string(bytes.size() - body) + " are there");
    }
    // Moved on before the body is examined, so an unknown version or a malformed body still leaves
    // the loop at the next payload: a header at 0 with length 14 leads to byte 26.
    at = body + length;
    if (version != kRecordVersion || reserved != 0) {
      sink.payload_failed(InputError(
          place + "a payload of version " + std::to_string(version) +
          (reserved != 0 ? " with flags " + std::to_string(reserved) : std::string()) +
          ", which this reader does not know (it reads version " + std::to_string(kRecordVersion) +
          ")" + (version > kRecordVersion ? ": a newer plugin wrote it" : "")));
      continue;
    }
    try {
      read_payload(bytes.substr(body - kRecordHeaderBytes, kRecordHeaderBytes + length),
                   body - kRecordHeaderBytes, names, sink);
    } catch (const InputError& e) {
      sink.payload_failed(e);
    }
  }
}

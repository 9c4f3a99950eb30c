/*
 * Writes a decomposition tree as one line of text with an explicit stack of frames instead of
 * recursion, so the nesting depth of the tree costs heap memory and not call stack. Both public
 * functions build a LineWriter and run it once; they differ only in whether a block is written
 * after each head and each run of arcs. Starting an item writes its opening text and leaves a
 * frame if more must follow, and the main loop resumes the top frame until the stack is empty.
 */
#include "primes/prime_line.h"

#include <charconv>
#include <string>
#include <vector>

#include "io/json_string.h"

namespace {

// The largest 64-bit value has 20 digits, so the buffer is big enough and the conversion's error
// code needs no check. to_chars writes no terminator, hence the explicit length.
void write_number(BufferedWriter& out, uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.write(std::string_view(digits, static_cast<size_t>(end - digits)));
}

// An empty name is not plain: it then comes out as a quoted "" and not as a bare @ with nothing
// after it.
bool plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '%' || c == '$' || c == '-';
    if (!ok) return false;
  }
  return true;
}

class LineWriter {
 public:
  LineWriter(const PrimeDecomposition& d, bool anchored, std::span<const std::string_view> names,
             BufferedWriter& out)
      : d_(d), anchored_(anchored), names_(names), out_(out) {}

  void write() {
    start_item(d_.root);
    while (!frames_.empty()) {
      Frame& top = frames_.back();
      const PrimeNode& node = d_.nodes[top.node];
      if (node.kind == PrimeNodeKind::kSequence) {
        const auto parts = d_.parts(node);
        if (top.next == parts.size()) {
          frames_.pop_back();
          continue;
        }
        if (top.next > 0) out_.write("; ");
        const uint32_t part = parts[top.next];
        // Neighbouring P1 parts merge into one run, anchored at the first one's entry. Parts P1,
        // P1, D0 take next from 0 to 2 and write "P2"; the following turn writes "; " and starts
        // D0.
        if (d_.nodes[part].kind == PrimeNodeKind::kP1) {
          uint32_t run = 0;
          while (top.next < parts.size() && d_.nodes[parts[top.next]].kind == PrimeNodeKind::kP1) {
            ++top.next;
            ++run;
          }
          write_run(run, d_.nodes[part].entry);
          continue;
        }
        ++top.next;
        start_item(part);  // may push a frame: `top` is not used after this
        continue;
      }
      const auto printed = d_.printed(node);
      if (top.next == printed.size()) {
        out_.write(")");
        frames_.pop_back();
        continue;
      }
      if (top.next > 0) out_.write(", ");
      // next moves on before the child starts, since the child may push a frame and move the
      // vector's storage under top.
      const uint32_t child = printed[top.next++];
      start_item(child);
    }
  }

 private:
  struct Frame {
    uint32_t node;
    size_t next;  // the next part of a sequence, or child of a prime
  };

  // Writes what an item starts with, and leaves a frame for the rest.
  void start_item(uint32_t id) {
    const PrimeNode& node = d_.nodes[id];
    if (node.kind == PrimeNodeKind::kSequence) {
      frames_.push_back({id, 0});
      return;
    }
    if (node.kind == PrimeNodeKind::kP1) {
      write_run(1, node.entry);
      return;
    }
    write_head(node);
    anchor(node.entry);
    // With no printed children there is no frame, so the loop's closing parenthesis always matches
    // one opened here.
    if (node.printed_count == 0) return;
    out_.write("(");
    frames_.push_back({id, 0});
  }

  void write_run(uint32_t length, uint32_t entry) {
    out_.write("P");
    write_number(out_, length);
    anchor(entry);
  }

  void write_head(const PrimeNode& node) {
    switch (node.name) {
      case PrimeName::kD0:
        out_.write("D0");
        return;
      case PrimeName::kD1:
        out_.write("D1");
        return;
      case PrimeName::kD2:
        out_.write("D2");
        return;
      case PrimeName::kD3:
        out_.write("D3");
        return;
      case PrimeName::kD4:
        out_.write("D4");
        return;
      case PrimeName::kL2:
        out_.write("L2");
        return;
      case PrimeName::kCase:
        out_.write("C");
        write_number(out_, node.branches);
        return;
      case PrimeName::kUnnamed:
        out_.write("Prime[");
        write_number(out_, node.nodes);
        out_.write(",");
        write_number(out_, node.arcs);
        out_.write("]");
        return;
    }
  }

  // Takes an index into the graph's vertices and writes the block that vertex came from. Blocks
  // count from 1, names from 0.
  void anchor(uint32_t vertex) {
    if (!anchored_) return;
    out_.write("@");
    const uint32_t block = d_.graph.origins[vertex].block;
    if (names_.empty()) {
      write_number(out_, block);
      return;
    }
    const std::string_view name = names_[block - 1];
    if (plain_name(name)) {
      out_.write(name);
    } else {
      write_json_string(out_, name);
    }
  }

  const PrimeDecomposition& d_;
  bool anchored_;
  std::span<const std::string_view> names_;
  BufferedWriter& out_;
  std::vector<Frame> frames_;
};

}  // namespace

void write_prime_line(const PrimeDecomposition& d, BufferedWriter& out) {
  LineWriter(d, /*anchored=*/false, {}, out).write();
}

void write_anchored_prime_line(const PrimeDecomposition& d,
                               std::span<const std::string_view> block_names, BufferedWriter& out) {
  LineWriter(d, /*anchored=*/true, block_names, out).write();
}

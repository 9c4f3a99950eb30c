// libFuzzer target: one whole run on arbitrary bytes, then what must always hold.
//
// Each input is read, numbered, decomposed and written into a capped sink, in
// process. After the run the target checks, and traps on the first failure:
//   - the contracted graph: degrees equal list lengths, every successor entry
//     matched by a predecessor entry (a contraction may leave surplus
//     predecessor entries, so only that direction is asked for);
//   - the text: "C(G): ", an expression of "(", ")" and digits with balanced
//     parentheses, "\n". A few kilobytes of input can describe an expression
//     far longer than memory, so the sink stops the run at its cap, and then
//     only the kept prefix is checked;
//   - validity: an input that an independent reading of the input rules
//     rejects throws InputError and writes nothing; every other input runs to
//     its end without error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "graph/store_invariants.h"
#include "io/byte_stream.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "run_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  __builtin_trap();
}

#define FUZZ_CHECK(cond, ...) \
  do {                        \
    if (!(cond)) fail(__VA_ARGS__); \
  } while (0)

// What the sink keeps; a legitimately enormous expression is cut there.
constexpr size_t kSinkCap = 1 << 20;
constexpr uint32_t kMaxVertices = 65535;

// The input rules, restated without the tool's code: whether the tool must
// reject these bytes.
class Reading {
 public:
  explicit Reading(std::string_view bytes) : bytes_(bytes) {}

  bool must_reject() {
    uint32_t n = 0;
    if (!next(n)) return true;
    if (n == 0 || n > kMaxVertices) return true;
    for (;;) {
      uint32_t u = 0, v = 0;
      if (!next(u) || !next(v)) return false;  // the arc list ends, a lone number is dropped
      if (u == 0 || u > n || v == 0 || v > n) return true;
    }
  }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // One number: white space, an optional sign, at least one digit, at most
  // 2^32 - 1; a minus sign wraps modulo 2^32.
  bool next(uint32_t& out) {
    while (pos_ < bytes_.size() && is_space(bytes_[pos_])) ++pos_;
    bool negative = false;
    if (pos_ < bytes_.size() && (bytes_[pos_] == '+' || bytes_[pos_] == '-')) {
      negative = bytes_[pos_] == '-';
      ++pos_;
    }
    if (pos_ >= bytes_.size() || !is_digit(bytes_[pos_])) return false;
    uint64_t value = 0;
    while (pos_ < bytes_.size() && is_digit(bytes_[pos_])) {
      value = value * 10 + static_cast<uint64_t>(bytes_[pos_] - '0');
      if (value > UINT32_MAX) return false;
      ++pos_;
    }
    out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value))
                   : static_cast<uint32_t>(value);
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// "(", ")" and digits, never more ")" than "(" so far; with `complete`, as
// many of each in the end and at least one character.
void check_expression(std::string_view expression, bool complete) {
  long depth = 0;
  for (const char c : expression) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      FUZZ_CHECK(--depth >= 0, "unbalanced ')' in the expression", std::string(expression.substr(0, 200)));
    } else {
      FUZZ_CHECK(c >= '0' && c <= '9', "a character other than parentheses and digits",
                 std::string(expression.substr(0, 200)));
    }
  }
  if (!complete) return;
  FUZZ_CHECK(!expression.empty(), "empty expression");
  FUZZ_CHECK(depth == 0, "unclosed '(' in the expression", std::string(expression.substr(0, 200)));
}

// Thrown by the sink when it is full, to end a run whose line is too long to
// wait for; the run must release everything on the way out.
struct SinkFull {};

// Keeps what is written up to the cap, then stops the run.
class CappedSink : public OutputSink {
 public:
  void write(std::string_view bytes) override {
    written_ += bytes.size();
    text_.append(bytes.substr(0, kSinkCap - text_.size()));
    if (text_.size() == kSinkCap && written_ > kSinkCap) throw SinkFull{};
  }
  const std::string& text() const { return text_; }
  size_t bytes_written() const { return written_; }

 private:
  std::string text_;
  size_t written_ = 0;
};

void check_output(const CappedSink& sink, bool capped) {
  const std::string_view text = sink.text();
  const std::string_view prefix = "C(G): ";
  FUZZ_CHECK(sink.bytes_written() == text.size() || capped, "sink dropped bytes below its cap");
  if (capped) {
    FUZZ_CHECK(text.size() == kSinkCap, "full sink kept less than its cap");
    FUZZ_CHECK(text.substr(0, prefix.size()) == prefix, "line does not start with C(G): ");
    check_expression(text.substr(prefix.size()), /*complete=*/false);
    return;
  }
  FUZZ_CHECK(text.size() > prefix.size() + 1, "line too short", std::string(text));
  FUZZ_CHECK(text.substr(0, prefix.size()) == prefix, "line does not start with C(G): ",
             std::string(text.substr(0, 200)));
  FUZZ_CHECK(text.back() == '\n', "line does not end with a line feed");
  check_expression(text.substr(prefix.size(), text.size() - prefix.size() - 1), /*complete=*/true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool must_reject = Reading(bytes).must_reject();

  MemorySource input(bytes);
  CappedSink output;
  bool capped = false;
  int inspections = 0;
  const GraphInspector inspect = [&](const Vertex::VertexList& list) {
    ++inspections;
    const std::string problems = store_invariant_violations(list, /*exact=*/false);
    FUZZ_CHECK(problems.empty(), "store invariant broken after the run", problems);
  };

  try {
    run(input, output, inspect);
  } catch (const InputError& e) {
    FUZZ_CHECK(must_reject, "valid input rejected", e.what());
    FUZZ_CHECK(output.bytes_written() == 0, "rejected input wrote text", output.text().substr(0, 200));
    FUZZ_CHECK(inspections == 0, "rejected input reached the decomposition");
    return 0;
  } catch (const StreamError& e) {
    fail("stream error on memory input", e.what());
  } catch (const SinkFull&) {
    capped = true;
  }
  FUZZ_CHECK(!must_reject, "invalid input accepted", output.text().substr(0, 200));
  FUZZ_CHECK(inspections == 1, "inspector not called exactly once");
  check_output(output, capped);
  return 0;
}

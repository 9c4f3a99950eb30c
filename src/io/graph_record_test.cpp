#include "io/graph_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A function built from 1-based arcs, its blocks "b1".."bN", lines when given.
FunctionGraph function(const std::shared_ptr<NameTable>& names, std::string_view name, uint32_t n,
                       const std::vector<Arc>& arcs, const std::vector<SourceLines>& lines = {},
                       SourceLines location = {}) {
  FunctionGraph f;
  f.names = names;
  f.name = names->intern(name);
  f.graph.vertex_count = n;
  f.graph.arcs = arcs;
  for (uint32_t v = 1; v <= n && n <= kMaxVertices; ++v) {
    f.blocks.push_back(names->intern("b" + std::to_string(v)));
  }
  for (const SourceLines& l : lines) f.lines.push_back({names->intern(l.file), l.first, l.last});
  f.location = {names->intern(location.file), location.first, location.last};
  return f;
}

// Everything a reader hands on, as one text to compare whole.
struct Described : RecordSink {
  void unit(const RecordedUnit& u) override {
    text += "unit " + std::string(u.producer) + "|" + std::string(u.stage) + "|" +
            std::string(u.directory) + "|" + std::string(u.source) + "\n";
  }
  void function(FunctionGraph&& f) override {
    text += describe(f);
    // What a view relies on, whatever the bytes were.
    EXPECT_EQ(f.blocks.size(), f.graph.vertex_count);
    EXPECT_TRUE(f.lines.empty() || f.lines.size() == f.graph.vertex_count);
    for (const Arc& a : f.graph.arcs) {
      EXPECT_TRUE(a.from >= 1 && a.from <= f.graph.vertex_count && a.to >= 1 &&
                  a.to <= f.graph.vertex_count);
    }
  }
  void function_failed(std::string_view name, const InputError& why) override {
    text += "failed " + std::string(name) + ": " + why.what() + "\n";
  }
  void payload_failed(const InputError& why) override {
    text += std::string("payload failed: ") + why.what() + "\n";
  }
  static std::string describe(const FunctionGraph& f) {
    const auto place = [](const SourceLines& l) {
      return l.known() ? std::string(l.file) + ":" + std::to_string(l.first) + "-" +
                             std::to_string(l.last)
                       : std::string("?");
    };
    std::string text = std::string(f.name) + " @" + place(f.location) + " n" +
                       std::to_string(f.graph.vertex_count);
    for (size_t v = 0; v < f.blocks.size(); ++v) {
      text +=
          " [" + std::string(f.blocks[v]) + (f.lines.empty() ? "" : " " + place(f.lines[v])) + "]";
    }
    for (const Arc& a : f.graph.arcs)
      text += " " + std::to_string(a.from) + ">" + std::to_string(a.to);
    return text + "\n";
  }
  std::string text;
};

std::string read_back(std::string_view bytes) {
  Described d;
  read_graph_records(bytes, d);
  return d.text;
}

const RecordedUnit kUnit{"gcc 12.2.0", "cfg", "/home/me/build", "../src/a.c"};

// A payload of the given version whose body is `body`, byte for byte.
std::string raw_payload(std::string_view body, uint16_t version = kRecordVersion) {
  std::string out(kRecordMagic);
  out += static_cast<char>(version & 0xFF);
  out += static_cast<char>(version >> 8);
  out += std::string(2, '\0');
  for (int i = 0; i < 4; ++i) out += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  return out + std::string(body);
}

// The unit's four texts, new each, as the body of a payload begins.
std::string unit_body() {
  std::string body;
  for (const std::string_view t : {"p", "s", "d", "f.c"}) {
    body += '\0';
    body += static_cast<char>(t.size());
    body += t;
  }
  return body;
}

TEST(GraphRecord, ReadsBackWhatWasWritten) {
  const auto names = std::make_shared<NameTable>();
  std::vector<FunctionGraph> functions;
  // Lines and a location; the same file and block names again and again.
  functions.push_back(function(names, "loop", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}},
                               {{"", 0, 0}, {"a.c", 3, 3}, {"a.c", 4, 9}, {"b.h", 1, 1}},
                               {"a.c", 3, 3}));
  // No lines, no location; a self-arc and a parallel arc.
  functions.push_back(function(names, "f(int)", 3, {{1, 2}, {1, 2}, {2, 2}, {2, 3}}));
  // One block; a name with a NUL byte and a long one.
  functions.push_back(function(names, std::string_view("a\0b", 3), 1, {}));
  functions.push_back(function(names, std::string(3000, 'n'), 1, {}));
  // Numbers that take several bytes: 300 blocks, lines near 2^32.
  std::vector<Arc> chain;
  for (uint16_t v = 1; v < 300; ++v) chain.push_back({v, static_cast<uint16_t>(v + 1)});
  std::vector<SourceLines> far(300, SourceLines{"z.c", 4294967290u, 4294967295u});
  functions.push_back(function(names, "chain", 300, chain, far, {"z.c", 4294967295u, 4294967295u}));

  GraphRecordWriter writer(kUnit);
  std::string expected = "unit gcc 12.2.0|cfg|/home/me/build|../src/a.c\n";
  for (const FunctionGraph& f : functions) {
    writer.add(f);
    expected += Described::describe(f);
  }
  EXPECT_EQ(writer.functions(), functions.size());
  EXPECT_EQ(read_back(writer.finish()), expected);
}

// A linker concatenates the payloads of its inputs, perhaps aligned with
// zero bytes between them; a unit without functions still says it was there.
TEST(GraphRecord, ReadsConcatenatedPayloadsOneAfterAnother) {
  const auto names = std::make_shared<NameTable>();
  GraphRecordWriter first(kUnit), empty({"clang 14.0.6", "pipeline-start", "/", "e.c"}),
      last({"gcc 12.2.0", "optimized", "/x", "b.c"});
  first.add(function(names, "f", 2, {{1, 2}}));
  last.add(function(names, "f", 3, {{1, 2}, {2, 3}}));
  const std::string bytes =
      first.finish() + std::string(3, '\0') + empty.finish() + last.finish() + std::string(5, '\0');
  EXPECT_EQ(read_back(bytes),
            "unit gcc 12.2.0|cfg|/home/me/build|../src/a.c\n"
            "f @? n2 [b1] [b2] 1>2\n"
            "unit clang 14.0.6|pipeline-start|/|e.c\n"
            "unit gcc 12.2.0|optimized|/x|b.c\n"
            "f @? n3 [b1] [b2] [b3] 1>2 2>3\n");
  EXPECT_EQ(read_back(""), "");
}

// A function too large to decompose is said, and the next one read.
TEST(GraphRecord, SaysWhichFunctionIsTooLarge) {
  const auto names = std::make_shared<NameTable>();
  GraphRecordWriter writer(kUnit);
  writer.add(function(names, "huge", kMaxVertices + 1, {}));
  writer.add(function(names, "small", 1, {}));
  EXPECT_EQ(read_back(writer.finish()),
            "unit gcc 12.2.0|cfg|/home/me/build|../src/a.c\n"
            "failed huge: function huge has 65536 blocks, above the limit of 65535\n"
            "small @? n1 [b1]\n");
}

// What is refused, and where the reader goes on: a payload of an unknown
// version or a malformed one is skipped by its length; where no header is
// found, or a length runs past the end, nothing after it can be found.
TEST(GraphRecord, RefusesWhatItCannotReadAndSaysWhere) {
  const std::string good = raw_payload(unit_body());
  const std::string good_unit = "unit p|s|d|f.c\n";
  struct Case {
    std::string bytes;
    std::string handed_on;  // before the error, if any
    std::string error;      // thrown, empty when none
  };
  const std::string fn_start = std::string("\0\1g\0", 4);  // name "g", no location
  const std::vector<Case> cases = {
      {raw_payload("anything", 2) + good,
       "payload failed: byte 0: a payload of version 2, which this reader does not know (it "
       "reads version 1): a newer plugin wrote it\n" +
           good_unit,
       ""},
      {good + "ISOx" + std::string(8, '\0'), good_unit,
       "byte 26: no payload begins here (it begins with \"ISOg\")"},
      {good + "ISO", good_unit, "byte 26: no payload begins here (it begins with \"ISOg\")"},
      {raw_payload(unit_body()).substr(0, 20), "",
       "byte 0: a payload of 14 bytes, of which 8 are there"},
      // An arc to a block the function does not have.
      {raw_payload(unit_body() + fn_start + "\1" + std::string("\0\1x\0\1\1\2", 7)) + good,
       good_unit + "payload failed: byte 36: function g has the arc 1 -> 2, outside 1..1\n" +
           good_unit,
       ""},
      // A text that refers past the table, a lines mark that is neither 0
      // nor 1, a number of more than 32 bits, a name cut short.
      {raw_payload(unit_body() + "\7"),
       good_unit + "payload failed: byte 26: a function's name refers to text 7 of 4\n", ""},
      {raw_payload(unit_body() + fn_start + "\1" + std::string("\0\1x\2", 4)),
       good_unit + "payload failed: byte 34: the blocks' lines are marked 2, not 0 or 1\n", ""},
      {raw_payload(unit_body() + fn_start + "\xff\xff\xff\xff\x7f"),
       good_unit + "payload failed: byte 30: the function's block count is larger than 32 bits\n",
       ""},
      {raw_payload(unit_body() + std::string("\0\x10gg", 4)),
       good_unit + "payload failed: byte 26: a function's name is cut short\n", ""},
      // More blocks than bytes left, and none at all.
      {raw_payload(unit_body() + fn_start + "\x7f"),
       good_unit + "payload failed: byte 30: function g is cut short\n", ""},
      {raw_payload(unit_body() + fn_start + std::string("\0", 1)),
       good_unit + "payload failed: byte 30: function g has no blocks\n", ""},
  };
  for (const Case& c : cases) {
    Described d;
    std::string error;
    try {
      read_graph_records(c.bytes, d);
    } catch (const InputError& e) {
      error = e.what();
    }
    EXPECT_EQ(d.text, c.handed_on) << testing::PrintToString(c.bytes);
    EXPECT_EQ(error, c.error) << testing::PrintToString(c.bytes);
  }
}

// Every prefix and every single changed byte of a real section is read or
// refused, never read beyond its end (the sanitizer build checks), and what
// is handed on is a well-formed graph (Described checks).
TEST(GraphRecord, NeverReadsOutOfBoundsOfCutOrCorruptedBytes) {
  const auto names = std::make_shared<NameTable>();
  GraphRecordWriter a(kUnit), b(kUnit);
  a.add(function(names, "loop", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}},
                 {{"", 0, 0}, {"a.c", 3, 3}, {"a.c", 4, 9}, {"b.h", 1, 1}}, {"a.c", 3, 3}));
  b.add(function(names, "g", 2, {{1, 2}}));
  const std::string bytes = a.finish() + b.finish();
  const auto survive = [](std::string_view cut) {
    Described d;
    try {
      read_graph_records(cut, d);
    } catch (const InputError&) {
    }
  };
  for (size_t size = 0; size < bytes.size(); ++size) survive(bytes.substr(0, size));
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (const int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(value);
      survive(changed);
    }
  }
}

}  // namespace

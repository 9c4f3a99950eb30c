/*
 * Turns one analysed function into one line of JSON, sending each field straight to a JsonWriter,
 * so the order of calls here is the order of keys in the output. function() builds the table
 * `number`, which maps tree node ids to positions in left.nodes; write_left and write_tree both
 * translate through it, so their node numbers agree. write_primes numbers its nodes separately, by
 * index into d.nodes, and the two numberings can't be mixed. The helpers that write their own key
 * expect the function's object to be open and leave it open for the next field.
 */
#include "output/json_view.h"

#include <vector>

#include "io/native_writer.h"
#include "output/json_writer.h"
#include "output/prime_words.h"
#include "primes/prime_line.h"
#include "text/text.h"

namespace {

void write_vertices(JsonWriter& json, const std::vector<uint32_t>& vertices) {
  json.begin_array();
  // number() is overloaded for uint64_t and int64_t, so a bare uint32_t would be ambiguous; the
  // braces widen it.
  for (const uint32_t v : vertices) json.number(uint64_t{v});
  json.end_array();
}

// `number` is indexed by tree node id. Each part.node has to be among left.nodes: the table holds
// 0 for any other id, which is also the number of the first node.
void write_left(JsonWriter& json, const Leftover& left, const std::vector<uint32_t>& number) {
  json.key("left").begin_object().key("parts").begin_array();
  for (const Leftover::Part& part : left.parts) {
    json.begin_object().key("vertex").number(uint64_t{part.vertex});
    json.key("node").number(uint64_t{number[part.node]});
    json.key("input_from").number(uint64_t{part.input_from});
    json.key("removed").boolean(part.removed).end_object();
  }
  json.end_array().key("arcs").begin_array();
  for (const Leftover::Arc& arc : left.arcs) {
    // Arcs are stored once with a count and written out in full: from 2, to 5, count 3 gives
    // [2,5],[2,5],[2,5].
    for (uint32_t k = 0; k < arc.count; ++k) {
      json.begin_array().number(uint64_t{arc.from}).number(uint64_t{arc.to}).end_array();
    }
  }
  json.end_array().end_object();
}

// The nodes below vertex 1's, then those below each left part, numbered
// from 0 in that order with children before parents, each once.
void write_tree(JsonWriter& json, const FunctionAnalysis& r, const std::vector<uint32_t>& nodes,
                const std::vector<uint32_t>& number) {
  const StructureTree& tree = r.tree();
  json.key("tree").begin_object().key("root").number(uint64_t{number[r.root()]});
  json.key("nodes").begin_array();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const StructureTree::Node& n = tree.node(nodes[i]);
    // The id is the position in `nodes`, the same value `number` gives for nodes[i], so the root,
    // the children and the left parts refer to it.
    json.begin_object().key("id").number(uint64_t{i});
    json.key("kind").string(kind_words(n.kind));
    json.key("vertex").number(uint64_t{n.vertex});
    if (n.kind == StructureKind::kCase)
      json.key("branches").number(uint64_t{tree.branches(nodes[i])});
    // 0 stands for no contracted join, and the key is then left out, not written as null.
    if (n.contracted_join != 0) json.key("contracted_join").number(uint64_t{n.contracted_join});
    json.key("children").begin_array();
    for (const StructureTree::Child& c : tree.children(nodes[i])) {
      json.begin_object().key("role").string(role_words(c.role));
      json.key("node").number(uint64_t{number[c.node]}).end_object();
    }
    json.end_array().end_object();
  }
  json.end_array().end_object();
}

// A line of the prime decomposition as a JSON string: made whole, then
// written escaped (the names it quotes hold quotes of their own).
template <typename Write>
void write_line_string(JsonWriter& json, Write write) {
  StringSink sink;
  BufferedWriter line(sink);
  write(line);
  // The text may still sit in the writer's buffer; without the flush the sink could be read too
  // early.
  line.flush();
  json.string(sink.text());
}

// Takes vertex numbers of the input graph, which start at 1; 0 is the added end and has no entry
// among the blocks, so it must not reach r.block(). {3, 0} gives block 3's name, then "(end)".
void write_input_blocks(JsonWriter& json, const FunctionAnalysis& r,
                        std::span<const uint32_t> blocks) {
  json.begin_array();
  for (const uint32_t b : blocks) json.string(b == 0 ? std::string_view("(end)") : r.block(b));
  json.end_array();
}

// "primes": the prime decomposition, its measures, what the input rules
// changed, the conditions folded, the tree and the causes; blocks by name.
void write_primes(JsonWriter& json, const FunctionAnalysis& r) {
  const PrimeDecomposition& d = r.primes();
  // For vertices numbered as in the decomposed graph: entries, exits, slots and causes. Notes and
  // conditions hold input numbers and go through write_input_blocks instead; swapping the two
  // could name the wrong block.
  const auto name = [&](uint32_t analysed) { return r.prime_block_name(analysed); };
  json.key("primes").begin_object();
  json.key("text");
  write_line_string(json, [&](BufferedWriter& out) { write_prime_line(d, out); });
  json.key("anchored");
  write_line_string(json,
                    [&](BufferedWriter& out) { write_anchored_prime_line(d, r.blocks(), out); });
  json.key("essential").number(d.essential);
  json.key("cyclomatic").number(d.cyclomatic);
  json.key("structured").boolean(d.structured());
  json.key("named").boolean(d.named());
  json.key("blocks").number(uint64_t{d.graph.vertex_count()});
  json.key("arcs").number(uint64_t{d.graph.arc_count()});
  json.key("notes").begin_array();
  for (const PrimeNote& note : d.notes) {
    json.begin_object().key("kind").string(note_key(note.kind));
    json.key("blocks");
    write_input_blocks(json, r, note.vertices);
    json.key("arcs").begin_array();
    for (const Arc& a : note.arcs) {
      // Written as a two-element array through the same helper, so that an end of 0 comes out as
      // "(end)" here too.
      const uint32_t ends[] = {a.from, a.to};
      write_input_blocks(json, r, ends);
    }
    json.end_array().end_object();
  }
  json.end_array();
  json.key("conditions").begin_array();
  for (const CompoundCondition& c : d.conditions) {
    json.begin_object().key("blocks");
    write_input_blocks(json, r, c.blocks);
    json.end_object();
  }
  json.end_array();
  json.key("tree").begin_object().key("root").number(uint64_t{d.root});
  json.key("nodes").begin_array();
  // Ids are plain indexes into d.nodes, so the root, parts, slots and causes are written as
  // stored, with no table in between.
  for (size_t id = 0; id < d.nodes.size(); ++id) {
    const PrimeNode& n = d.nodes[id];
    json.begin_object().key("id").number(uint64_t{id});
    // The last case takes every kind that is neither of the first two, while the fields below test
    // for kPrime: a new kind needs its own word here and its own branch there.
    json.key("kind").string(n.kind == PrimeNodeKind::kP1         ? "P1"
                            : n.kind == PrimeNodeKind::kSequence ? "sequence"
                                                                 : "prime");
    json.key("entry").string(name(n.entry)).key("exit").string(name(n.exit));
    if (n.kind == PrimeNodeKind::kSequence) {
      json.key("parts").begin_array();
      for (const uint32_t part : d.parts(n)) json.number(uint64_t{part});
      json.end_array();
    } else if (n.kind == PrimeNodeKind::kPrime) {
      json.key("name");
      if (n.name == PrimeName::kUnnamed) {
        json.null();
      } else {
        json.string(prime_head(n));
      }
      // Counts of this prime, unlike the tree's "nodes", which is an array.
      json.key("nodes").number(uint64_t{n.nodes}).key("arcs").number(uint64_t{n.arcs});
      json.key("v").number(n.cyclomatic());
      json.key("blocks").begin_array();
      for (const uint32_t v : d.blocks(n)) json.string(name(v));
      json.end_array().key("slots").begin_array();
      for (const PrimeSlot& slot : d.slots(n)) {
        json.begin_object().key("block").string(name(slot.block));
        json.key("node").number(uint64_t{slot.node}).end_object();
      }
      json.end_array();
    }
    json.end_object();
  }
  json.end_array().end_object();
  json.key("causes").begin_array();
  for (const Cause& c : d.causes) {
    json.begin_object().key("node").number(uint64_t{c.node});
    json.key("kind").string(cause_key(c.kind)).key("words").string(cause_words(c.kind));
    json.key("blocks").begin_array();
    for (const uint32_t v : d.vertices(c)) json.string(name(v));
    json.end_array().key("arcs").begin_array();
    // These arcs join vertices of the decomposed graph, hence name() and not the helper the notes
    // use.
    for (const PrimeArc& a : d.arcs(c)) {
      json.begin_array().string(name(a.from)).string(name(a.to)).end_array();
    }
    json.end_array().end_object();
  }
  json.end_array().end_object();
}

}  // namespace

void JsonView::function(const FunctionAnalysis& r, const Judgement& /*judgement*/) {
  // A new writer for each function starts with no open level and no pending key; every begin below
  // must be matched before end_line().
  JsonWriter json(out_);
  json.begin_object().key("schema_version").number(uint64_t{2});
  json.key("file").string(r.file());
  json.key("function");
  if (r.name()) {
    json.string(*r.name());
  } else {
    json.null();
  }
  json.key("vertices").number(uint64_t{r.vertices()});
  json.key("arcs").number(uint64_t{r.arcs()});
  json.key("blocks").begin_array();
  for (const std::string_view block : r.blocks()) json.string(block);
  json.end_array();
  // Left out altogether when there are none, unlike the fields that turn null.
  if (!r.units().empty()) {
    json.key("units").begin_array();
    for (const std::string& unit : r.units()) json.string(unit);
    json.end_array();
  }
  json.key("location");
  if (r.location().known()) {
    json.begin_object().key("file").string(r.location().file);
    json.key("line").number(uint64_t{r.location().first}).end_object();
  } else {
    json.null();
  }
  json.key("lines");
  if (r.lines().empty()) {
    json.null();
  } else {
    json.begin_array();
    for (const SourceLines& lines : r.lines()) {
      // A block without known lines still takes a place as null, so that the entry at v - 1 stays
      // that of vertex v.
      if (!lines.known()) {
        json.null();
        continue;
      }
      json.begin_object().key("file").string(lines.file);
      json.key("first").number(uint64_t{lines.first});
      json.key("last").number(uint64_t{lines.last}).end_object();
    }
    json.end_array();
  }
  const uint64_t bytes = r.expression_bytes();
  json.key("expression");
  // The limit is inclusive, and no limit means the text is written whatever its size: with a limit
  // of 1000, 1000 bytes are written and 1001 give null. "expression_bytes" follows in both cases,
  // so a reader can see how long an omitted text was.
  if (!settings_.expression_limit || bytes <= *settings_.expression_limit) {
    // Only parentheses and digits: the text goes into the string as it is.
    BufferedWriter& out = json.raw_value();
    // raw_value() has dealt with the separator only, so the quotes are written by hand.
    out.write("\"");
    write_text(r.expression(), out);
    out.write("\"");
  } else {
    json.null();
  }
  json.key("expression_bytes").number(bytes);
  const Leftover& left = r.leftover();
  json.key("reduced").boolean(left.reduced());
  json.key("remaining_arcs").number(uint64_t{left.arc_count});
  const PassMeasures& m = r.measures();
  json.key("cyclomatic").number(m.cyclomatic);
  json.key("left_cyclomatic").number(m.left_cyclomatic);
  json.key("depth").number(uint64_t{m.depth});

  const std::vector<uint32_t>& nodes = left.nodes;
  // Sized by the whole tree because it is indexed by node id, though only the listed nodes get a
  // number. If left.nodes is {4, 2, 7}, then number[4] is 0, number[2] is 1 and number[7] is 2.
  std::vector<uint32_t> number(r.tree().size(), 0);
  for (size_t i = 0; i < nodes.size(); ++i) number[nodes[i]] = static_cast<uint32_t>(i);
  write_left(json, left, number);
  json.key("removed_without_text");
  write_vertices(json, left.removed_without_text);
  write_tree(json, r, nodes, number);
  write_primes(json, r);
  // Goes through string(), which escapes the line breaks of the native format and so keeps the
  // object on one line.
  if (settings_.native_in_json) json.key("native").string(native_text(r.graph()));
  json.end_object().end_line();
}

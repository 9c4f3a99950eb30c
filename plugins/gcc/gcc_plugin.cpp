// The gcc plugin: after gcc's cfg pass (or, asked, after its last tree pass,
// optimized), each function's flow graph with its block names and lines, read
// from gcc's own structures and recorded, at the end of the unit, in the
// object's section as a graph record.
//
// The graph is the one gcc's -fdump-tree-<pass>-graph-lineno dump draws and
// the DOT reader reads from it, vertex for vertex and arc for arc: ENTRY
// first, the other blocks by index, EXIT last; each block's successors in
// gcc's edge order, the true edge first at a condition; a block's lines
// from the locations the dump prints before its statements.

// gcc's headers must come in this order, gcc-plugin.h first.
// clang-format off
#include "gcc-plugin.h"
#include "plugin-version.h"
#include "tree.h"
#include "tree-pass.h"
#include "context.h"
#include "function.h"
#include "basic-block.h"
#include "cfg.h"
#include "gimple.h"
#include "gimple-iterator.h"
#include "output.h"
#include "diagnostic-core.h"
// clang-format on

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/demangle.h"
#include "io/graph_record.h"
#include "io/record_assembly.h"

int plugin_is_GPL_compatible;

namespace {

// The compiler this plugin was built against. A build for a test names
// another version on purpose, to see the plugin refused.
plugin_gcc_version built_for() {
  plugin_gcc_version version = gcc_version;
#ifdef ISOMORFISMO_GCC_BUILT_FOR
  version.basever = ISOMORFISMO_GCC_BUILT_FOR;
#endif
  return version;
}

// What the dump prints of a location and the DOT reader reads back: a file
// and a line; a location without either is not read.
bool readable(const expanded_location& where) {
  return where.file != nullptr && where.file[0] != '\0' && where.line > 0;
}

// A block's lines: its first located statement's file, from the lowest to
// the highest line of that file's statements.
class BlockLines {
 public:
  void note(location_t location) {
    const expanded_location where = expand_location(location);
    if (!readable(where)) return;
    const auto line = static_cast<uint32_t>(where.line);
    if (file_.empty()) {
      file_ = where.file;
      first_ = last_ = line;
      return;
    }
    if (file_ != where.file) return;
    first_ = std::min(first_, line);
    last_ = std::max(last_, line);
  }
  SourceLines lines(NameTable& names) const {
    if (file_.empty()) return {};
    return {names.intern(file_), first_, last_};
  }

 private:
  std::string file_;
  uint32_t first_ = 0, last_ = 0;
};

// Whether the dump prints a dereference in its short form: "*p", or, of an
// address, the object itself; else "MEM[(type *)p + offset]". As gcc's
// printer decides: no offset, and the pointer's type the one the access
// is made through.
bool printed_short(tree dereference) {
  if (TREE_CODE(dereference) != MEM_REF) return false;
  const tree pointer = TREE_OPERAND(dereference, 0), offset = TREE_OPERAND(dereference, 1);
  return integer_zerop(offset) && TREE_CODE(pointer) != INTEGER_CST &&
         TREE_TYPE(pointer) != NULL_TREE &&
         TREE_TYPE(TREE_TYPE(pointer)) == TREE_TYPE(TREE_TYPE(offset)) &&
         TYPE_MODE(TREE_TYPE(pointer)) == TYPE_MODE(TREE_TYPE(offset)) &&
         TYPE_REF_CAN_ALIAS_ALL(TREE_TYPE(pointer)) == TYPE_REF_CAN_ALIAS_ALL(TREE_TYPE(offset)) &&
         TYPE_MAIN_VARIANT(TREE_TYPE(dereference)) ==
             TYPE_MAIN_VARIANT(TREE_TYPE(TREE_TYPE(offset)));
}

// Whether the dump prints the field of a pointed-to structure as "p->f".
bool printed_as_arrow(tree dereference) {
  if (TREE_CODE(dereference) == INDIRECT_REF) return true;
  return printed_short(dereference) && TREE_CODE(TREE_OPERAND(dereference, 0)) != ADDR_EXPR &&
         MR_DEPENDENCE_CLIQUE(dereference) == 0;
}

tree note_expression(tree* node, int* walk_subtrees, void* lines);

void note_operand(tree* operand, void* lines) {
  if (*operand != NULL_TREE) walk_tree(operand, note_expression, lines, nullptr);
}

// Notes the place of every expression the dump prints with its place, in
// the order it prints them. Two forms print a node's operand and not the
// node itself, and so not its place: "p->f" the dereference of p, and the
// short form of a dereference of an address, "x", the address.
tree note_expression(tree* node, int* walk_subtrees, void* lines) {
  if (EXPR_P(*node) && EXPR_HAS_LOCATION(*node)) {
    static_cast<BlockLines*>(lines)->note(EXPR_LOCATION(*node));
  }
  if (TREE_CODE(*node) == COMPONENT_REF && printed_as_arrow(TREE_OPERAND(*node, 0))) {
    *walk_subtrees = 0;
    note_operand(&TREE_OPERAND(TREE_OPERAND(*node, 0), 0), lines);
    note_operand(&TREE_OPERAND(*node, 1), lines);
    note_operand(&TREE_OPERAND(*node, 2), lines);
  } else if (printed_short(*node) && TREE_CODE(TREE_OPERAND(*node, 0)) == ADDR_EXPR) {
    *walk_subtrees = 0;
    note_operand(&TREE_OPERAND(TREE_OPERAND(*node, 0), 0), lines);
  }
  return NULL_TREE;
}

// Whether the dump prints a call's callee by its name alone, not as an
// expression with its place.
bool named_callee(tree callee) {
  return callee == NULL_TREE || TREE_CODE(callee) == ADDR_EXPR || DECL_P(callee) ||
         TREE_CODE(callee) == SSA_NAME;
}

// The places a statement's text in the dump shows: the statement's, then
// those of the expressions among its operands (an address taken, a case
// label, a field of a structure), in the order of its operands.
void note_statement(gimple* statement, BlockLines& lines) {
  if (gimple_has_location(statement)) lines.note(gimple_location(statement));
  const bool call = is_gimple_call(statement);
  for (unsigned i = 0; i < gimple_num_ops(statement); ++i) {
    tree* operand = gimple_op_ptr(statement, i);
    if (call && i == 1 && named_callee(*operand)) continue;
    note_operand(operand, &lines);
  }
}

// The lines of a block as its label in the dump shows them: its phi nodes
// (the virtual ones are not shown) with their arguments' places, its
// statements, then the goto that the dump writes for a fall-through edge to
// a block other than the next one.
SourceLines lines_of(basic_block bb, NameTable& names) {
  BlockLines lines;
  for (gphi_iterator i = gsi_start_phis(bb); !gsi_end_p(i); gsi_next(&i)) {
    gphi* phi = i.phi();
    if (virtual_operand_p(gimple_phi_result(phi))) continue;
    if (gimple_has_location(phi)) lines.note(gimple_location(phi));
    for (unsigned arg = 0; arg < gimple_phi_num_args(phi); ++arg) {
      if (gimple_phi_arg_has_location(phi, arg)) lines.note(gimple_phi_arg_location(phi, arg));
      note_operand(gimple_phi_arg_def_ptr(phi, arg), &lines);
    }
  }
  for (gimple_stmt_iterator i = gsi_start_bb(bb); !gsi_end_p(i); gsi_next(&i)) {
    note_statement(gsi_stmt(i), lines);
  }
  const edge fall_through = find_fallthru_edge(bb->succs);
  if (fall_through != nullptr && fall_through->dest != bb->next_bb &&
      fall_through->goto_locus != UNKNOWN_LOCATION) {
    lines.note(fall_through->goto_locus);
  }
  return lines.lines(names);
}

// The records of one unit, function by function, written at its end.
class UnitRecords {
 public:
  UnitRecords(std::string producer, std::string stage)
      : producer_(std::move(producer)), stage_(std::move(stage)) {}

  void add(function* fun) {
    writer().add(graph_of(fun));
    // The names of one function are not needed by the next.
    names_ = std::make_shared<NameTable>();
  }

  // The unit's payload as assembler text, into the assembler output.
  void finish(FILE* out) {
    if (out == nullptr) return;  // -fsyntax-only, -E: no object
    const std::string text = record_section_assembly(writer().finish());
    std::fputs(text.c_str(), out);
  }

 private:
  GraphRecordWriter& writer() {
    if (!writer_) {
      char here[4096];
      directory_ = getcwd(here, sizeof here) != nullptr ? here : "";
      source_ = main_input_filename != nullptr ? main_input_filename : "";
      writer_ =
          std::make_unique<GraphRecordWriter>(RecordedUnit{producer_, stage_, directory_, source_});
    }
    return *writer_;
  }

  FunctionGraph graph_of(function* fun) {
    FunctionGraph f;
    f.names = names_;
    std::string_view name = function_name(fun);
    f.name = names_->intern(
        name.size() <= kMostNameBytes ? name : std::string(name.substr(0, kMostNameBytes)) + "...");
    std::vector<basic_block> blocks;
    blocks.push_back(ENTRY_BLOCK_PTR_FOR_FN(fun));
    basic_block bb;
    FOR_EACH_BB_FN(bb, fun) { blocks.push_back(bb); }
    std::sort(blocks.begin() + 1, blocks.end(),
              [](basic_block a, basic_block b) { return a->index < b->index; });
    blocks.push_back(EXIT_BLOCK_PTR_FOR_FN(fun));
    f.graph.vertex_count = static_cast<uint32_t>(blocks.size());
    if (blocks.size() > kMaxVertices) return f;  // recorded as too large

    std::vector<uint16_t> vertex(static_cast<size_t>(last_basic_block_for_fn(fun)), 0);
    for (size_t v = 0; v < blocks.size(); ++v) {
      vertex[static_cast<size_t>(blocks[v]->index)] = static_cast<uint16_t>(v + 1);
    }
    bool located = false;
    for (const basic_block b : blocks) {
      if (b->index == ENTRY_BLOCK) {
        f.blocks.push_back(names_->intern("ENTRY"));
      } else if (b->index == EXIT_BLOCK) {
        f.blocks.push_back(names_->intern("EXIT"));
      } else {
        f.blocks.push_back(names_->intern("bb " + std::to_string(b->index)));
      }
      f.lines.push_back(b->index == ENTRY_BLOCK || b->index == EXIT_BLOCK ? SourceLines{}
                                                                          : lines_of(b, *names_));
      located = located || f.lines.back().known();
    }
    // The function's place: its first located block's file, from its
    // lowest line in that file.
    if (located) {
      for (const SourceLines& lines : f.lines) {
        if (!lines.known()) continue;
        if (!f.location.known()) f.location = lines;
        if (lines.file == f.location.file)
          f.location.first = std::min(f.location.first, lines.first);
      }
      f.location.last = f.location.first;
    } else {
      f.lines.clear();
    }
    for (size_t v = 0; v < blocks.size(); ++v) {
      std::vector<edge> out;
      edge e;
      edge_iterator ei;
      FOR_EACH_EDGE(e, ei, blocks[v]->succs) { out.push_back(e); }
      // At a condition the true edge comes first, as the DOT reader reads it.
      if (out.size() == 2 && (out[1]->flags & EDGE_TRUE_VALUE) != 0 &&
          (out[0]->flags & EDGE_FALSE_VALUE) != 0) {
        std::swap(out[0], out[1]);
      }
      for (const edge arc : out) {
        f.graph.arcs.push_back(
            {static_cast<uint16_t>(v + 1), vertex[static_cast<size_t>(arc->dest->index)]});
      }
    }
    return f;
  }

  std::string producer_, stage_, directory_, source_;
  std::shared_ptr<NameTable> names_ = std::make_shared<NameTable>();
  std::unique_ptr<GraphRecordWriter> writer_;
};

const pass_data kRecordPassData = {
    GIMPLE_PASS, "isomorfismo", OPTGROUP_NONE, TV_NONE, PROP_cfg, 0, 0, 0, 0,
};

class RecordPass : public gimple_opt_pass {
 public:
  RecordPass(gcc::context* context, UnitRecords& unit)
      : gimple_opt_pass(kRecordPassData, context), unit_(unit) {}
  unsigned int execute(function* fun) final {
    unit_.add(fun);
    return 0;
  }

 private:
  UnitRecords& unit_;
};

void finish_unit(void* /*gcc_data*/, void* unit) {
  static_cast<UnitRecords*>(unit)->finish(asm_out_file);
}

}  // namespace

int plugin_init(plugin_name_args* info, plugin_gcc_version* version) {
  plugin_gcc_version expected = built_for();
  if (!plugin_default_version_check(version, &expected)) {
    // gcc's own functions may not be called from a build for another gcc.
    std::fprintf(stderr,
                 "isomorfismo: error: this gcc plugin (%s) was built for gcc %s, and this is gcc "
                 "%s: build the plugin with the compiler it is to run in\n",
                 info->full_name, expected.basever, version->basever);
    return 1;
  }
  std::string stage = "cfg";
  for (int i = 0; i < info->argc; ++i) {
    const std::string_view key = info->argv[i].key;
    const std::string_view value = info->argv[i].value != nullptr ? info->argv[i].value : "";
    if (key == "stage" && (value == "cfg" || value == "optimized")) {
      stage = value;
      continue;
    }
    error(
        "plugin %s: %<-fplugin-arg-%s-%s%> is not known: it takes stage=cfg or "
        "stage=optimized",
        info->base_name, info->base_name, info->argv[i].key);
    return 1;
  }
  // gcc runs one unit per process: the records live as long as it.
  auto* unit = new UnitRecords(std::string("gcc ") + version->basever, stage);
  static plugin_info about = {"1.0.0",
                              "records each function's flow graph in the object's .isomorfismo "
                              "section; -fplugin-arg-NAME-stage=cfg|optimized"};
  register_callback(info->base_name, PLUGIN_INFO, nullptr, &about);
  register_pass_info pass = {new RecordPass(g, *unit), stage == "cfg" ? "cfg" : "optimized", 1,
                             PASS_POS_INSERT_AFTER};
  register_callback(info->base_name, PLUGIN_PASS_MANAGER_SETUP, nullptr, &pass);
  register_callback(info->base_name, PLUGIN_FINISH_UNIT, finish_unit, unit);
  return 0;
}

#include "graphviz/gcc_dump.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphviz/cgraph_reader.h"
#include "graphviz/function_builder.h"

namespace {

struct GccBlock {
  uint32_t function;
  uint32_t block;
};

std::optional<GccBlock> gcc_block(std::string_view s) {
  // fn_<N>_basic_block_<K>
  static constexpr std::string_view kFn = "fn_", kBlock = "_basic_block_";
  if (s.rfind(kFn, 0) != 0) return std::nullopt;
  GccBlock b{};
  const char* p = s.data() + kFn.size();
  const char* end = s.data() + s.size();
  auto [after_function, e1] = std::from_chars(p, end, b.function);
  if (e1 != std::errc() || after_function == p) return std::nullopt;
  if (std::string_view(after_function, static_cast<size_t>(end - after_function))
          .rfind(kBlock, 0) != 0) {
    return std::nullopt;
  }
  const char* block = after_function + kBlock.size();
  auto [after_block, e2] = std::from_chars(block, end, b.block);
  if (e2 != std::errc() || after_block != end || after_block == block) return std::nullopt;
  return b;
}

// The blocks of a gcc dump by function, each block by number, and the
// functions in the order their first block appears.
struct GccFunctions {
  std::vector<uint32_t> order;
  std::map<uint32_t, std::map<uint32_t, Agnode_t*>> blocks;
};

GccFunctions gcc_functions(Agraph_t* g) {
  GccFunctions functions;
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    const std::optional<GccBlock> b = gcc_block(agnameof(n));
    if (functions.blocks.count(b->function) == 0) functions.order.push_back(b->function);
    functions.blocks[b->function][b->block] = n;
  }
  return functions;
}

// Each function's name: the label of the cluster that holds its blocks,
// without the " ()" gcc puts after it, kept once however many functions
// share it. Overloads share a cluster, and a DOT reader merges same-named
// clusters: the blocks' numbers tell them apart.
std::map<uint32_t, std::string_view> gcc_names(Agraph_t* g, NameTable& table) {
  std::map<uint32_t, std::string_view> names;
  for (Agraph_t* sub = agfstsubg(g); sub != nullptr; sub = agnxtsubg(sub)) {
    if (std::string_view(agnameof(sub)).rfind("cluster", 0) != 0) continue;
    const char* label = agget(sub, const_cast<char*>("label"));
    if (label == nullptr || *label == '\0') continue;
    std::string_view name = label;
    if (name.size() > 3 && name.substr(name.size() - 3) == " ()") name.remove_suffix(3);
    const std::string_view kept = table.intern(cut_name(name, kMostFunctionNameBytes));
    for (Agnode_t* n = agfstnode(sub); n != nullptr; n = agnxtnode(sub, n)) {
      if (const auto b = gcc_block(agnameof(n))) names.emplace(b->function, kept);
    }
  }
  return names;
}

// The line of each function's first node statement, found in one pass: only
// a message needs it.
std::unordered_map<uint32_t, uint64_t> first_lines(const DotGraph& in) {
  std::unordered_map<uint32_t, uint64_t> lines;
  if (in.text == nullptr) return lines;
  for (const DotText::Graph::Declared& d : in.text->declared) {
    if (const auto b = gcc_block(d.name)) lines.emplace(b->function, d.line);
  }
  return lines;
}

// The source lines of a block: gcc's -lineno dumps begin each statement of
// a block's label with "[FILE:LINE:COLUMN]" (a space in FILE escaped, as
// the record label escapes it), and so does each expression in a
// statement that has a place of its own, which may stand inside brackets
// of the statement's text ("MEM[(int *)[f.c:3:9] &x + 4B]"): a marker is
// what lies between a ']' and the nearest '[' before it. The block's file
// is its first statement's, and its lines run from the lowest to the
// highest of that file's; a block without such a statement has none.
SourceLines lines_of(std::string_view label, NameTable& names) {
  SourceLines lines;
  std::string first_file;
  std::string file;
  for (size_t close = label.find(']'); close != std::string_view::npos;
       close = label.find(']', close + 1)) {
    const size_t open = label.rfind('[', close);
    if (open == std::string_view::npos) continue;
    const std::string_view marker = label.substr(open + 1, close - open - 1);
    const size_t column_colon = marker.rfind(':');
    if (column_colon == std::string_view::npos || column_colon == 0) continue;
    const size_t line_colon = marker.rfind(':', column_colon - 1);
    if (line_colon == std::string_view::npos || line_colon == 0) continue;
    uint32_t line = 0, column = 0;
    const std::string_view line_digits =
        marker.substr(line_colon + 1, column_colon - line_colon - 1);
    const std::string_view column_digits = marker.substr(column_colon + 1);
    if (std::from_chars(line_digits.data(), line_digits.data() + line_digits.size(), line).ptr !=
            line_digits.data() + line_digits.size() ||
        std::from_chars(column_digits.data(), column_digits.data() + column_digits.size(), column)
                .ptr != column_digits.data() + column_digits.size() ||
        line == 0) {
      continue;
    }
    file.clear();
    for (size_t i = 0; i < line_colon; ++i) {
      if (marker[i] == '\\' && i + 1 < line_colon) ++i;
      file += marker[i];
    }
    if (!lines.known()) {
      first_file = file;
      lines = {names.intern(file), line, line};
    } else if (file == first_file) {
      lines.first = std::min(lines.first, line);
      lines.last = std::max(lines.last, line);
    }
  }
  return lines;
}

bool has_word(std::string_view list, std::string_view word) {
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = list.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == word) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool is_gcc_dump(Agraph_t* g) {
  if (agfstnode(g) == nullptr) return false;
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    if (!gcc_block(agnameof(n))) return false;
  }
  return true;
}

void read_gcc_dump(const DotGraph& in) {
  Agraph_t* g = in.graph;
  const GccFunctions functions = gcc_functions(g);
  const std::map<uint32_t, std::string_view> names = gcc_names(g, *in.names);
  const std::unordered_map<uint32_t, uint64_t> lines = first_lines(in);
  const Attribute style(g, AGEDGE, "style"), color(g, AGEDGE, "color"), label(g, AGNODE, "label");
  // A style is parsed once: cgraph keeps one copy of each distinct value.
  std::unordered_map<const char*, bool> invisible;
  const auto is_invisible = [&](Agedge_t* e) {
    const std::string_view value = style.of(e);
    const auto [it, added] = invisible.emplace(value.data(), false);
    if (added) it->second = has_word(value, "invis");
    return it->second;
  };
  for (const uint32_t number : functions.order) {
    const std::map<uint32_t, Agnode_t*>& by_block = functions.blocks.at(number);
    const auto named = names.find(number);
    FunctionBuilder f(in.names,
                      named != names.end() ? named->second : "fn_" + std::to_string(number));
    const auto line_found = lines.find(number);
    const uint64_t line = line_found != lines.end() ? line_found->second : in.line;
    const auto entry = by_block.find(0);
    if (entry == by_block.end()) {
      in.sink.function_failed(f.name(),
                              InputError("function " + f.name() + " has no ENTRY block (fn_" +
                                             std::to_string(number) + "_basic_block_0)",
                                         TextPosition{line, 0}));
      continue;
    }
    // ENTRY first, the blocks by number, EXIT last.
    f.add_vertex(entry->second, "ENTRY");
    for (const auto& [block, node] : by_block) {
      if (block >= 2) f.add_vertex(node, "bb " + std::to_string(block));
    }
    if (const auto exit = by_block.find(1); exit != by_block.end()) {
      f.add_vertex(exit->second, "EXIT");
    }
    if (const auto error = f.size_error("function " + f.name(), line)) {
      in.sink.function_failed(f.name(), *error);
      continue;
    }
    // The blocks' source lines, when the dump was made with -lineno; the
    // function's place is its first located block's file, from its lowest line.
    std::vector<SourceLines> block_lines;
    bool located = false;
    for (Agnode_t* node : f.nodes()) {
      block_lines.push_back(lines_of(label.of(node), *in.names));
      located = located || block_lines.back().known();
    }
    if (located) {
      SourceLines where;
      for (const SourceLines& b : block_lines) {
        if (!b.known()) continue;
        if (!where.known()) where = b;
        if (b.file.data() == where.file.data()) where.first = std::min(where.first, b.first);
      }
      where.last = where.first;
      f.set_location(where);
      f.set_lines(std::move(block_lines));
    }
    for (Agnode_t* node : f.nodes()) {
      std::vector<Agedge_t*> edges;
      for (Agedge_t* e : out_edges_in_file_order(g, node)) {
        // ENTRY -> EXIT, drawn to keep EXIT below ENTRY, is no transfer of control.
        if (is_invisible(e) || !f.has(aghead(e))) continue;
        edges.push_back(e);
      }
      // At a condition the true edge (forestgreen) comes first and the false
      // edge (darkorange) second; a back edge is blue whichever it is.
      if (edges.size() == 2 &&
          (color.of(edges[0]) == "darkorange" || color.of(edges[1]) == "forestgreen")) {
        std::swap(edges[0], edges[1]);
      }
      for (Agedge_t* e : edges) f.add_arc(node, aghead(e));
    }
    in.sink.function(f.take());
  }
}

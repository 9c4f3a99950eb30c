#include "graphviz/dot_reader.h"

#include <graphviz/cgraph.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "io/demangle.h"

namespace {

// ---- Handing the text to cgraph, and its errors back -----------------------

struct Channel {
  std::string_view text;
  size_t position = 0;
};

int read_piece(void* chan, char* buffer, int size) {
  auto* channel = static_cast<Channel*>(chan);
  const size_t n = std::min(static_cast<size_t>(size), channel->text.size() - channel->position);
  std::memcpy(buffer, channel->text.data() + channel->position, n);
  channel->position += n;
  return static_cast<int>(n);
}

// cgraph reports errors to a function, in pieces: the level ("Error" or
// "Warning"), then the text, perhaps continued. Only errors are kept: a
// warning before the error that stopped the parse must not stand in for it.
// The run has one thread.
std::string g_parse_errors;
bool g_in_warning = false;
int keep_error(char* message) {
  const std::string_view piece(message);
  if (piece == "Warning" || piece == "Error") g_in_warning = piece == "Warning";
  if (!g_in_warning) g_parse_errors += message;
  return 0;
}

struct CloseGraph {
  void operator()(Agraph_t* g) const { agclose(g); }
};
using GraphHandle = std::unique_ptr<Agraph_t, CloseGraph>;

// cgraph's message, "Error: syntax error in line 3 near ';'", as an error at
// that line: "syntax error near ';'".
InputError syntax_error(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.rfind("Error: ", 0) == 0) message.erase(0, 7);
  if (const size_t newline = message.find('\n'); newline != std::string::npos) {
    message.resize(newline);  // the echo of a string it was scanning
  }
  static constexpr std::string_view kLine = " in line ";
  const size_t at = message.find(kLine);
  if (at != std::string::npos) {
    const char* digits = message.data() + at + kLine.size();
    uint64_t line = 0;
    const auto [end, error] = std::from_chars(digits, message.data() + message.size(), line);
    if (error == std::errc() && end != digits) {
      const size_t rest = static_cast<size_t>(end - message.data());
      return InputError(message.substr(0, at) + message.substr(rest), TextPosition{line, 0});
    }
  }
  if (message.empty()) message = "not a DOT graph";
  return InputError(message);
}

// ---- Where things are in the text ------------------------------------------

uint64_t line_at(std::string_view text, size_t offset) {
  return 1 + static_cast<uint64_t>(
                 std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

struct GraphStart {
  uint64_t line;
  size_t offset;
};

// Where the top-level graphs start: the first token after the start of the
// text or a graph's closing brace, outside strings and comments.
std::vector<GraphStart> graph_starts(std::string_view text) {
  std::vector<GraphStart> lines;
  uint64_t line = 1;
  int depth = 0;
  bool in_graph = false;  // a graph's first token seen, its body not closed
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
        if (text[i] == '\n') ++line;
      }
      ++i;
      continue;
    }
    if (c == '#' && (i == 0 || text[i - 1] == '\n')) {  // a preprocessor line
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (!in_graph) {
      lines.push_back({line, i});
      in_graph = true;
    }
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (text[i] == '\n') ++line;
      }
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      in_graph = false;
    }
  }
  return lines;
}

// ---- Reading attributes and edges ------------------------------------------

class Attribute {
 public:
  Attribute(Agraph_t* g, int kind, const char* name)
      : symbol_(agattr(g, kind, const_cast<char*>(name), nullptr)) {}
  std::string_view of(void* object) const {
    if (symbol_ == nullptr) return {};
    const char* value = agxget(object, symbol_);
    return value == nullptr ? std::string_view() : std::string_view(value);
  }

 private:
  Agsym_t* symbol_;
};

std::vector<Agedge_t*> out_edges_in_file_order(Agraph_t* g, Agnode_t* n) {
  std::vector<Agedge_t*> edges;
  // cgraph keeps a node's out-edges by head; the file's order is their sequence.
  for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) edges.push_back(e);
  std::sort(edges.begin(), edges.end(),
            [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
  return edges;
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

// A function's vertices in the order they are numbered, and its arcs.
class FunctionBuilder {
 public:
  FunctionBuilder(const std::shared_ptr<NameTable>& names, std::string_view name) : names_(*names) {
    function_.names = names;
    function_.name = names_.intern(name);
  }

  void add_vertex(Agnode_t* node, std::string_view block) {
    numbers_.emplace(node, static_cast<uint32_t>(nodes_.size() + 1));
    nodes_.push_back(node);
    function_.blocks.push_back(names_.intern(block));
  }
  const std::vector<Agnode_t*>& nodes() const { return nodes_; }
  bool has(Agnode_t* node) const { return numbers_.count(node) != 0; }
  void add_arc(Agnode_t* from, Agnode_t* to) {
    function_.graph.arcs.push_back(
        {static_cast<uint16_t>(numbers_.at(from)), static_cast<uint16_t>(numbers_.at(to))});
  }
  std::string name() const { return std::string(function_.name); }
  size_t size() const { return nodes_.size(); }
  FunctionGraph take() {
    function_.graph.vertex_count = static_cast<uint32_t>(nodes_.size());
    return std::move(function_);
  }

 private:
  NameTable& names_;
  FunctionGraph function_;
  std::vector<Agnode_t*> nodes_;
  std::unordered_map<Agnode_t*, uint32_t> numbers_;
};

// A flow graph has an entry, and at most kMaxVertices vertices.
// `called` names it in a message: "function f", "graph g".
std::optional<InputError> size_error(const FunctionBuilder& f, const std::string& called,
                                     uint64_t line) {
  if (f.size() == 0) return InputError(called + " has no blocks", TextPosition{line, 0});
  if (f.size() <= kMaxVertices) return std::nullopt;
  return InputError(called + " has " + std::to_string(f.size()) + " blocks, above the limit of " +
                        std::to_string(kMaxVertices),
                    TextPosition{line, 0});
}

// ---- gcc --------------------------------------------------------------------

struct GccBlock {
  uint32_t function;
  uint32_t block;
};

std::optional<GccBlock> gcc_block(const char* name) {
  // fn_<N>_basic_block_<K>
  static constexpr std::string_view kFn = "fn_", kBlock = "_basic_block_";
  const std::string_view s(name);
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

// A graph is gcc's when it has nodes and every one is named as gcc names blocks.
std::optional<GccFunctions> gcc_functions(Agraph_t* g) {
  if (agfstnode(g) == nullptr) return std::nullopt;
  GccFunctions functions;
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    const std::optional<GccBlock> b = gcc_block(agnameof(n));
    if (!b) return std::nullopt;
    if (functions.blocks.count(b->function) == 0) functions.order.push_back(b->function);
    functions.blocks[b->function][b->block] = n;
  }
  return functions;
}

// Each function's name: the label of the cluster that holds its blocks,
// without the " ()" gcc puts after it. Overloads share a cluster, and a DOT
// reader merges same-named clusters: the blocks' numbers tell them apart.
std::map<uint32_t, std::string> gcc_names(Agraph_t* g) {
  std::map<uint32_t, std::string> names;
  for (Agraph_t* sub = agfstsubg(g); sub != nullptr; sub = agnxtsubg(sub)) {
    if (std::string_view(agnameof(sub)).rfind("cluster", 0) != 0) continue;
    const char* label = agget(sub, const_cast<char*>("label"));
    if (label == nullptr || *label == '\0') continue;
    std::string name = label;
    if (name.size() > 3 && name.compare(name.size() - 3, 3, " ()") == 0)
      name.resize(name.size() - 3);
    for (Agnode_t* n = agfstnode(sub); n != nullptr; n = agnxtnode(sub, n)) {
      if (const auto b = gcc_block(agnameof(n))) names.emplace(b->function, name);
    }
  }
  return names;
}

void read_gcc(Agraph_t* g, const GccFunctions& functions, std::string_view text,
              const std::shared_ptr<NameTable>& table, FunctionSink& sink) {
  const std::map<uint32_t, std::string> names = gcc_names(g);
  const Attribute style(g, AGEDGE, "style"), color(g, AGEDGE, "color");
  for (const uint32_t number : functions.order) {
    const std::map<uint32_t, Agnode_t*>& by_block = functions.blocks.at(number);
    const auto named = names.find(number);
    FunctionBuilder f(table, named != names.end() ? named->second : "fn_" + std::to_string(number));
    const std::string prefix = "fn_" + std::to_string(number) + "_basic_block_";
    // Only a message needs the line: the search costs the text's length.
    const auto line = [&] { return line_at(text, std::min(text.find(prefix), text.size())); };
    const auto entry = by_block.find(0);
    if (entry == by_block.end()) {
      sink.function_failed(
          f.name(), InputError("function " + f.name() + " has no ENTRY block (" + prefix + "0)",
                               TextPosition{line(), 0}));
      continue;
    }
    // ENTRY first, the blocks by number, EXIT last.
    f.add_vertex(entry->second, "ENTRY");
    for (const auto& [block, node] : by_block) {
      if (block >= 2) f.add_vertex(node, "bb " + std::to_string(block));
    }
    if (const auto exit = by_block.find(1); exit != by_block.end())
      f.add_vertex(exit->second, "EXIT");
    if (f.size() > kMaxVertices) {
      sink.function_failed(f.name(), *size_error(f, "function " + f.name(), line()));
      continue;
    }
    for (Agnode_t* node : f.nodes()) {
      std::vector<Agedge_t*> edges;
      for (Agedge_t* e : out_edges_in_file_order(g, node)) {
        // ENTRY -> EXIT, drawn to keep EXIT below ENTRY, is no transfer of control.
        if (has_word(style.of(e), "invis") || !f.has(aghead(e))) continue;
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
    sink.function(f.take());
  }
}

// ---- LLVM -------------------------------------------------------------------

std::optional<std::string> llvm_function(Agraph_t* g) {
  static constexpr std::string_view kStart = "CFG for '", kEnd = "' function";
  const std::string_view name(agnameof(g));
  if (name.size() < kStart.size() + kEnd.size() || name.rfind(kStart, 0) != 0 ||
      name.substr(name.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  return std::string(name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size()));
}

// A block's name is its label up to the first ':' ("{%6:\l6: ..." names %6,
// "{for.cond:\l..." names for.cond), record escapes undone.
std::string llvm_block(std::string_view label, const char* node) {
  if (!label.empty() && label.front() == '{') label.remove_prefix(1);
  std::string name;
  for (size_t i = 0; i < label.size(); ++i) {
    char c = label[i];
    if (c == '\\' && i + 1 < label.size()) {
      c = label[++i];
      if (c == 'l' || c == 'n' || c == 'r') break;
    } else if (c == ':' || c == '|' || c == '}') {
      break;
    }
    name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? node : name;
}

// The successor order: tail ports s0, s1, ... (all successors past the 64th
// leave from s64), then the file's order.
long port_of(std::string_view port) {
  if (port.size() < 2 || port[0] != 's') return -1;
  long value = 0;
  const auto [end, error] = std::from_chars(port.data() + 1, port.data() + port.size(), value);
  return error == std::errc() && end == port.data() + port.size() ? value : -1;
}

// The nodes in the order of their statements, "\tNode0x... [...]", which
// is the function's block order; DOT makes a node where it is first named,
// and an edge names a block before its statement comes.
std::vector<Agnode_t*> in_declaration_order(Agraph_t* g, std::string_view text) {
  std::unordered_map<std::string_view, size_t> declared;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    const size_t id_end = line.find_first_of(" \t[:-;");
    if (id_end == 0 || id_end == std::string_view::npos) continue;
    std::string_view rest = line.substr(id_end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '[')
      declared.emplace(line.substr(0, id_end), declared.size());
  }
  std::vector<Agnode_t*> nodes;
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) nodes.push_back(n);
  const auto rank = [&declared](Agnode_t* n) {
    const auto found = declared.find(agnameof(n));
    return found == declared.end() ? declared.size() : found->second;
  };
  std::stable_sort(nodes.begin(), nodes.end(),
                   [&rank](Agnode_t* a, Agnode_t* b) { return rank(a) < rank(b); });
  return nodes;
}

void read_llvm(Agraph_t* g, const std::string& name, std::string_view text, uint64_t line,
               const std::shared_ptr<NameTable>& table, FunctionSink& sink) {
  FunctionBuilder f(table, demangled(name));
  const Attribute label(g, AGNODE, "label"), tailport(g, AGEDGE, "tailport");
  // The first node is the entry, and the nodes come in the function's block order.
  for (Agnode_t* n : in_declaration_order(g, text)) {
    f.add_vertex(n, llvm_block(label.of(n), agnameof(n)));
  }
  if (const auto error = size_error(f, "function " + f.name(), line)) {
    sink.function_failed(f.name(), *error);
    return;
  }
  for (Agnode_t* node : f.nodes()) {
    std::vector<Agedge_t*> edges = out_edges_in_file_order(g, node);
    std::stable_sort(edges.begin(), edges.end(), [&tailport](Agedge_t* a, Agedge_t* b) {
      return port_of(tailport.of(a)) < port_of(tailport.of(b));
    });
    for (Agedge_t* e : edges) f.add_arc(node, aghead(e));
  }
  sink.function(f.take());
}

// ---- Any other graph ----------------------------------------------------------

void read_generic(Agraph_t* g, size_t index, uint64_t line, const DotOptions& options,
                  const std::shared_ptr<NameTable>& table, FunctionSink& sink) {
  const std::string_view graph_name(agnameof(g));
  // cgraph names an anonymous graph after its internal number, "%1".
  const bool anonymous = graph_name.empty() || graph_name.front() == '%';
  FunctionBuilder f(table,
                    anonymous ? "graph " + std::to_string(index + 1) : std::string(graph_name));
  const std::string called = anonymous ? f.name() : "graph " + f.name();
  const TextPosition where{line, 0};
  if (!agisdirected(g)) {
    sink.function_failed(f.name(),
                         InputError(called + " is undirected; a flow graph has arcs", where));
    return;
  }
  if (agfstnode(g) == nullptr) {
    sink.function_failed(f.name(), InputError(called + " has no nodes", where));
    return;
  }
  Agnode_t* entry = nullptr;
  if (!options.entry.empty()) {
    entry = agnode(g, const_cast<char*>(options.entry.c_str()), 0);
    if (entry == nullptr) {
      sink.function_failed(f.name(), InputError(called + " has no node " + options.entry, where));
      return;
    }
  } else {
    for (Agnode_t* n = agfstnode(g); n != nullptr && entry == nullptr; n = agnxtnode(g, n)) {
      if (agfstin(g, n) == nullptr) entry = n;
    }
    if (entry == nullptr) {
      sink.function_failed(f.name(),
                           InputError(called + " has no node without predecessors; name its entry "
                                               "with --entry",
                                      where));
      return;
    }
  }
  f.add_vertex(entry, agnameof(entry));
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    if (n != entry) f.add_vertex(n, agnameof(n));
  }
  if (const auto error = size_error(f, called, line)) {
    sink.function_failed(f.name(), *error);
    return;
  }
  for (Agnode_t* node : f.nodes()) {
    for (Agedge_t* e : out_edges_in_file_order(g, node)) f.add_arc(node, aghead(e));
  }
  sink.function(f.take());
}

}  // namespace

void read_dot(std::string_view text, const DotOptions& options, FunctionSink& sink) {
  // A byte-order mark, which some editors write, is no DOT token.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Channel channel{text};
  Agiodisc_t io = AgIoDisc;
  io.afread = read_piece;
  Agdisc_t discipline{&AgMemDisc, &AgIdDisc, &io};
  const std::vector<GraphStart> starts = graph_starts(text);
  agreadline(1);  // lines count from the start of this text
  agseterrf(keep_error);
  agreseterrors();
  g_parse_errors.clear();
  g_in_warning = false;
  // cgraph's scanner takes a NUL byte for the end of the input, and would
  // drop whatever follows it without a word.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const size_t line_start = text.rfind('\n', nul) + 1;  // 0 on the first line
    throw InputError("found byte 0x00, which DOT does not allow",
                     TextPosition{line_at(text, nul), nul - line_start + 1});
  }
  const auto names = std::make_shared<NameTable>();
  for (size_t index = 0;; ++index) {
    const GraphHandle g(agread(&channel, &discipline));
    if (agerrors() != 0) throw syntax_error(g_parse_errors);
    if (!g) break;
    const uint64_t line = index < starts.size() ? starts[index].line : 1;
    const size_t begin = index < starts.size() ? starts[index].offset : 0;
    const size_t end = index + 1 < starts.size() ? starts[index + 1].offset : text.size();
    if (const std::optional<GccFunctions> gcc = gcc_functions(g.get())) {
      read_gcc(g.get(), *gcc, text, names, sink);
    } else if (const auto name = llvm_function(g.get())) {
      read_llvm(g.get(), *name, text.substr(begin, end - begin), line, names, sink);
    } else {
      read_generic(g.get(), index, line, options, names, sink);
    }
  }
}

// Graphviz's own DOT parser (cgraph), over a text in memory.
#pragma once

#include <graphviz/cgraph.h>

#include <memory>
#include <string>
#include <string_view>

struct CloseGraph {
  void operator()(Agraph_t* g) const { agclose(g); }
};
using GraphHandle = std::unique_ptr<Agraph_t, CloseGraph>;

/// Reads the top-level graphs of `text` one at a time. cgraph keeps its
/// parser's state, and reports errors through a function of its own, for
/// the whole process: one reader reads at a time.
class CgraphReader {
 public:
  explicit CgraphReader(std::string_view text);
  ~CgraphReader();
  CgraphReader(const CgraphReader&) = delete;
  CgraphReader& operator=(const CgraphReader&) = delete;

  /// The next graph, or null after the last. Throws InputError with the
  /// line for a syntax error.
  GraphHandle next();

 private:
  struct Channel {
    std::string_view text;
    size_t position = 0;
  };
  static int read_piece(void* channel, char* buffer, int size);

  Channel channel_;
  Agiodisc_t io_;
  Agdisc_t discipline_;
  std::string errors_;
};

/// A graph's attribute of one kind (AGNODE, AGEDGE, AGRAPH), read from its objects.
class Attribute {
 public:
  Attribute(Agraph_t* g, int kind, const char* name)
      : symbol_(agattr(g, kind, const_cast<char*>(name), nullptr)) {}
  /// The object's value, empty when the graph has no such attribute.
  std::string_view of(void* object) const {
    if (symbol_ == nullptr) return {};
    const char* value = agxget(object, symbol_);
    return value == nullptr ? std::string_view() : std::string_view(value);
  }

 private:
  Agsym_t* symbol_;
};

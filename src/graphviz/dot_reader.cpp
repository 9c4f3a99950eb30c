#include "graphviz/dot_reader.h"

#include <memory>
#include <optional>
#include <string>

#include "graphviz/cgraph_reader.h"
#include "graphviz/dot_text.h"
#include "graphviz/gcc_dump.h"
#include "graphviz/llvm_dump.h"
#include "graphviz/plain_graph.h"
#include "io/leading_text.h"

void read_dot(std::string_view text, const DotOptions& options, FunctionSink& sink) {
  // A byte-order mark, which some editors write, is no DOT token.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  const DotText dot(text);
  // cgraph's scanner takes a NUL byte for the end of the input, and would
  // drop whatever follows it without a word.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const size_t line_start = text.rfind('\n', nul) + 1;  // 0 on the first line
    throw InputError("found byte 0x00, which DOT does not allow",
                     TextPosition{dot.line_at(nul), nul - line_start + 1});
  }
  CgraphReader reader(text);
  const auto names = std::make_shared<NameTable>();
  for (size_t index = 0;; ++index) {
    const GraphHandle g = reader.next();
    if (!g) break;
    const DotText::Graph* place = index < dot.graphs().size() ? &dot.graphs()[index] : nullptr;
    const uint64_t line = place != nullptr ? place->line : 1;
    const DotGraph graph{g.get(), index, line, place, options, names, sink};
    if (is_gcc_dump(g.get())) {
      read_gcc_dump(graph);
    } else if (const std::optional<std::string> name = llvm_dump_function(g.get())) {
      read_llvm_dump(graph, *name);
    } else {
      read_plain_graph(graph);
    }
  }
}

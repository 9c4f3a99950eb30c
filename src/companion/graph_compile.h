// A unit's own compile command, changed to write the unit's flow graphs
// into a private directory and nothing into the user's tree.
#pragma once

#include <string>
#include <vector>

#include "companion/compile_database.h"

enum class CompilerKind { kGcc, kClang };

/// Which graphs: before optimisation (gcc's cfg pass, clang at -O0), or
/// after it (gcc's last tree pass, clang's IR at the unit's own level).
enum class GraphStage { kCfg, kOptimized };

struct GraphCompile {
  std::vector<std::string> arguments;  ///< the command to run, the compiler first
  /// What it writes: gcc's dump, one .dot file in the directory; clang's
  /// bitcode, this file; or, with a plugin, the object whose section
  /// holds the graphs, this file.
  CompilerKind kind;
  std::string bitcode;
  std::string object;
};

/// `command` with every flag that writes a file of its own taken out (its
/// output -o, a dependency file -MD/-MMD/-MF/-MT/-MQ, -save-temps, a
/// serialized diagnostics file), and this tool's plugin if the build loads
/// it, and the unit compiled (-c, not -E or -S) into `directory`, with the
/// flags that give the graphs with their lines: gcc's
/// -fdump-tree-cfg-graph-lineno (or -fdump-tree-optimized-graph-lineno)
/// with -dumpdir, clang's -emit-llvm -g (for the stage before optimisation
/// at -O0 and before any pass). With `plugin`, the path of gcc's plugin,
/// the unit is compiled into an object there instead, with -fplugin= and
/// the stage as its argument.
GraphCompile graph_compile(const CompileCommand& command, CompilerKind kind, GraphStage stage,
                           const std::string& directory, const std::string& plugin = "");

#include "companion/graph_compile.h"

#include <string_view>

namespace {

bool starts_with(std::string_view word, std::string_view prefix) {
  return word.substr(0, prefix.size()) == prefix;
}

// A flag that writes a file the user's build owns, or says what to make:
// taken out, with its separate argument when it has one.
enum class Drop { kKeep, kFlag, kFlagAndNext };

// This tool's own plugin, which the user's build may load already: the
// run loads it, or reads the dumps, on its own.
bool is_own_plugin_flag(std::string_view word) {
  for (const std::string_view flag : {"-fplugin=", "-fpass-plugin="}) {
    if (!starts_with(word, flag)) continue;
    const std::string_view path = word.substr(flag.size());
    return starts_with(path.substr(path.rfind('/') + 1), "isomorfismo");
  }
  return starts_with(word, "-fplugin-arg-isomorfismo");
}

Drop what_to_drop(std::string_view word) {
  if (is_own_plugin_flag(word)) return Drop::kFlag;
  for (const std::string_view with_next : {"-o", "-MF", "-MT", "-MQ", "--serialize-diagnostics"}) {
    if (word == with_next) return Drop::kFlagAndNext;
  }
  for (const std::string_view alone :
       {"-c", "-S", "-E", "-M", "-MM", "-MD", "-MMD", "-MP", "-MG", "-emit-llvm", "-flto"}) {
    if (word == alone) return Drop::kFlag;
  }
  for (const std::string_view prefix :
       {"-o", "-MF", "-MT", "-MQ", "-Wp,-MD", "-Wp,-MMD", "-save-temps", "-flto=", "-fdump-"}) {
    if (starts_with(word, prefix)) return Drop::kFlag;
  }
  return Drop::kKeep;
}

}  // namespace

GraphCompile graph_compile(const CompileCommand& command, CompilerKind kind, GraphStage stage,
                           const std::string& directory, const std::string& plugin) {
  GraphCompile compile{{command.arguments.front()}, kind, "", ""};
  for (size_t i = 1; i < command.arguments.size(); ++i) {
    const std::string& word = command.arguments[i];
    switch (what_to_drop(word)) {
      case Drop::kKeep:
        compile.arguments.push_back(word);
        break;
      case Drop::kFlag:
        break;
      case Drop::kFlagAndNext:
        ++i;
        break;
    }
  }
  std::vector<std::string>& args = compile.arguments;
  if (!plugin.empty() && kind == CompilerKind::kGcc) {
    compile.object = directory + "/unit.o";
    args.insert(args.end(), {"-c", "-o", compile.object, "-fplugin=" + plugin});
    if (stage == GraphStage::kOptimized) {
      args.emplace_back("-fplugin-arg-isomorfismo_gcc-stage=optimized");
    }
    return compile;
  }
  if (kind == CompilerKind::kGcc) {
    args.insert(args.end(), {"-c", "-o", directory + "/unit.o",
                             stage == GraphStage::kCfg ? "-fdump-tree-cfg-graph-lineno"
                                                       : "-fdump-tree-optimized-graph-lineno",
                             "-dumpdir", directory + "/"});
    return compile;
  }
  compile.bitcode = directory + "/unit.bc";
  args.insert(args.end(), {"-c", "-emit-llvm", "-g", "-o", compile.bitcode});
  // The last -O says: the graph before optimisation is the IR as clang
  // made it, before any pass, even -O0's inlining of always_inline
  // functions; the clang plugin reads that IR too.
  if (stage == GraphStage::kCfg)
    args.insert(args.end(), {"-O0", "-Xclang", "-disable-llvm-passes"});
  return compile;
}

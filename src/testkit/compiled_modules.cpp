/*
 * Turns C and C++ fixtures into LLVM modules and DOT files by running the installed clang and opt
 * through the shell, inside a temporary directory that lives as long as its CompiledModules
 * object. The module text that compiled() returns for ".ll" can be passed on to dot_cfg(). A
 * failing tool surfaces as an exception.
 */
#include "testkit/compiled_modules.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "testkit/program.h"

std::string shape_of(const FunctionGraph& f) {
  std::vector<std::string> successors(f.graph.vertex_count);
  for (const Arc& arc : f.graph.arcs) {
    // Arcs number blocks from 1, while both vectors count from 0.
    std::string& list = successors[arc.from - 1U];
    list += (list.empty() ? "" : ",") + std::string(f.blocks[arc.to - 1U]);
  }
  std::string text;
  for (size_t v = 0; v < successors.size(); ++v) {
    text += (v ? "; " : "") + std::string(f.blocks[v]) + ">" + successors[v];
  }
  return text;
}

bool have_llvm_tools() {
  return std::system(
             "command -v clang >/dev/null && command -v clang++ >/dev/null && "
             "command -v opt >/dev/null") == 0;
}

CompiledModules::CompiledModules() {
  // A writable array, because mkdtemp replaces the X's in place with the name it picked.
  char name[] = "/tmp/isomorfismo-llvm-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = name;
  const std::string fixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";
  for (const char* source : {"functions.c", "overloads.cpp"})
    std::filesystem::copy_file(fixtures + source, dir_ + "/" + source);
}

CompiledModules::~CompiledModules() { std::filesystem::remove_all(dir_); }

bool CompiledModules::run(const std::string& command) const {
  return std::system(("cd " + dir_ + " && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string CompiledModules::compiled(const std::string& source, const std::string& flags,
                                      const std::string& form) {
  // Compiled where the source is, so that debug information names it as
  // written: "functions.c".
  const std::string compiler = source.ends_with(".cpp") ? "clang++" : "clang";
  // dot_cfg() raises the same counter, so no output of one object overwrites an earlier one.
  const std::string out = "m" + std::to_string(++outputs_) + form;
  const std::string command = compiler + " " + flags + (form == ".ll" ? " -S" : " -c") +
                              " -emit-llvm " + source + " -o " + out;
  if (!run(command)) throw std::runtime_error(command + " failed");
  return file_text(dir_ + "/" + out);
}

std::vector<std::string> CompiledModules::dot_cfg(const std::string& ir) {
  const std::string sub = dir_ + "/dot" + std::to_string(++outputs_);
  std::filesystem::create_directory(sub);
  // The unnamed stream is closed at the end of this statement, so the text is on disk before opt
  // reads it. opt writes its DOT files into the current directory, hence a fresh one per call.
  std::ofstream(sub + "/in.ll") << ir;
  if (!run("cd " + sub + " && opt -passes=dot-cfg -disable-output in.ll"))
    throw std::runtime_error("opt -passes=dot-cfg failed");
  return dot_files(sub);
}

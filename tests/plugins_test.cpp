// End-to-end: the compiler plugins. The fixture project's units built into a
// program with each plugin added to the build's flags, and read back from the
// objects, the archive and the program; the project mode compiling with the
// plugins where the compiler loads them, and with the dumps where not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/program.h"
#include "testkit/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures";

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Compiler {
  const char* name;
  const char* c;
  const char* cxx;
  const char* plugin;        ///< its plugin, as built; empty when not built
  const char* other_plugin;  ///< a build of it that its compiler must refuse
  const char* refusal;       ///< what the compiler says then
  bool in_project_mode;      ///< whether --project compiles with it
};

#ifndef ISOMORFISMO_GCC_PLUGIN
#define ISOMORFISMO_GCC_PLUGIN ""
#define ISOMORFISMO_GCC_WRONG_VERSION_PLUGIN ""
#endif
#ifndef ISOMORFISMO_CLANG_PLUGIN
#define ISOMORFISMO_CLANG_PLUGIN ""
#define ISOMORFISMO_CLANG_OTHER_LLVM_PLUGIN ""
#endif

const Compiler kCompilers[] = {
    {"gcc", "gcc", "g++", ISOMORFISMO_GCC_PLUGIN, ISOMORFISMO_GCC_WRONG_VERSION_PLUGIN,
     "failed to initialize plugin", true},
    {"clang", "clang", "clang++", ISOMORFISMO_CLANG_PLUGIN, ISOMORFISMO_CLANG_OTHER_LLVM_PLUGIN,
     "unable to load plugin", false},
};

void PrintTo(const Compiler& compiler, std::ostream* out) { *out << compiler.name; }

// Each function's record, as JSON text, without the input it was read from;
// sorted, and its units sorted, since objects are read in the order of their
// paths and a project in the order of its database.
std::vector<std::string> records(const std::string& json_lines) {
  std::vector<std::string> found;
  std::istringstream in(json_lines);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json record = nlohmann::json::parse(line);
    record.erase("file");
    std::sort(record["units"].begin(), record["units"].end());
    found.push_back(record.dump());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class Plugins : public testing::TestWithParam<Compiler> {
 protected:
  void SetUp() override {
    const Compiler& compiler = GetParam();
    if (*compiler.plugin == '\0') GTEST_SKIP() << "no " << compiler.name << " plugin was built";
    if (shell(std::string("command -v ") + compiler.c + " >/dev/null && command -v " +
              compiler.cxx + " >/dev/null") != 0) {
      GTEST_SKIP() << "no " << compiler.c;
    }
  }

  // A CMake project configured in `build` for the compiler, CMake's own
  // flags for a debug build (-g, for clang's lines) and `flags`.
  void configure(const std::string& source, const std::string& build, const std::string& flags,
                 const std::string& c = "", const std::string& cxx = "") {
    ASSERT_EQ(shell("cmake -S " + source + " -B " + build + " -DCMAKE_BUILD_TYPE=Debug" +
                    " -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_C_COMPILER=" +
                    (c.empty() ? GetParam().c : c) + " -DCMAKE_CXX_COMPILER=" +
                    (cxx.empty() ? GetParam().cxx : cxx) + " " + flags + " >/dev/null"),
              0);
  }

  std::string plugin_dir() const { return fs::path(GetParam().plugin).parent_path().string(); }

  ScratchDirectory scratch_;
  const std::string& dir_ = scratch_.path();
};

// The build with the plugin: its program runs as the plain build's, with the
// same code and data; its objects, its archive and its program give every
// function as the dumps of the same compiles give it, each function once
// with the units that compiled it; GNU strip keeps the results, taking the
// section out loses them, and a build without the plugin says it has none.
TEST_P(Plugins, ABuildWithThePluginCarriesItsResultsWhereverItsObjectsGo) {
  const std::string source = kFixtures + "/plugin-build";
  const std::string plain = dir_ + "/plain", with = dir_ + "/with";
  configure(source, plain, "");
  configure(source, with, "-DISOMORFISMO_PLUGINS=" + plugin_dir());
  for (const std::string& build : {plain, with}) {
    ASSERT_EQ(shell("cmake --build " + build + " >/dev/null 2>&1 && " + build +
                    "/fixture_program > " + build + ".out && objcopy -O binary " + build +
                    "/fixture_program " + build + ".image"),
              0);
  }
  EXPECT_EQ(file_text(with + ".out"), file_text(plain + ".out"));
  EXPECT_EQ(file_text(with + ".out"), "7 87 1 1 0 9\n");
  EXPECT_TRUE(file_text(with + ".image") == file_text(plain + ".image"))
      << "the program's memory image changed";

  // The dumps of the same compiles, through the project mode, which takes
  // the build's own plugin flag out.
  const ProgramResult dumps = run_companion({"--json", "--project", with, "--no-plugins"});
  ASSERT_EQ(dumps.exit_status, 0) << dumps.err;
  const std::vector<std::string> expected = records(dumps.out);
  ASSERT_NE(dumps.out.find("\"function\":\"main\""), std::string::npos) << dumps.out;

  const ProgramResult objects = run_companion({"--json", with});
  EXPECT_EQ(objects.exit_status, 0) << objects.err;
  EXPECT_EQ(records(objects.out), expected);
  const ProgramResult program = run_companion({"--json", with + "/fixture_program"});
  EXPECT_EQ(program.exit_status, 0) << program.err;
  EXPECT_EQ(records(program.out), expected);
  const ProgramResult archive = run_companion({"--summary=tsv", with + "/libshapes.a"});
  EXPECT_EQ(archive.exit_status, 0) << archive.err;
  EXPECT_NE(archive.out.find("beta\t"), std::string::npos) << archive.out;
  // The project mode with the plugin, the build's own flag taken out.
  const ProgramResult project = run_companion({"--json", "--project", with});
  EXPECT_EQ(project.exit_status, 0) << project.err;
  EXPECT_EQ(project.out, dumps.out);

  const std::string stripped = dir_ + "/stripped", cut = dir_ + "/cut";
  ASSERT_EQ(
      shell("strip -o " + stripped + " " + with + "/fixture_program && objcopy -R .isomorfismo " +
            with + "/fixture_program " + cut),
      0);
  EXPECT_EQ(records(run_companion({"--json", stripped}).out), expected);
  const ProgramResult none = run_companion({"--json", cut});
  EXPECT_EQ(none.exit_status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "isomorfismo-cfg: error: " + cut +
                          ": no .isomorfismo section: was it built with the plugin, and not "
                          "stripped?\n");
  const ProgramResult unplugged = run_companion({"--json", plain});
  EXPECT_EQ(unplugged.exit_status, 1);
  EXPECT_NE(unplugged.err.find(plain + ": no object under it has a .isomorfismo section"),
            std::string::npos)
      << unplugged.err;
}

// A build of the plugin for another compiler is refused by the compiler
// with a message, and nothing crashes.
TEST_P(Plugins, APluginForAnotherCompilerIsRefused) {
  const Compiler& compiler = GetParam();
  if (*compiler.other_plugin == '\0') GTEST_SKIP() << "the test build of the plugin was not made";
  const std::string flag = std::string(compiler.name) == "gcc" ? "-fplugin=" : "-fpass-plugin=";
  const std::string err = dir_ + "/err";
  const int status = shell(std::string(compiler.c) + " -c -I" + kFixtures + "/project/include " +
                           kFixtures + "/project/src/alpha.c -o " + dir_ + "/alpha.o " + flag +
                           compiler.other_plugin + " 2> " + err);
  EXPECT_EQ(status, 1);
  const std::string said = file_text(err);
  EXPECT_NE(said.find("isomorfismo: error: this " + std::string(compiler.name) + " plugin"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(compiler.refusal), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(dir_ + "/alpha.o"));
}

// A compiler that stands for gcc or clang and refuses what `refused` flags
// begin with, passing everything else on.
std::string refusing_compiler(const ScratchDirectory& scratch, const std::string& name,
                              const std::string& real, const std::vector<std::string>& refused) {
  std::string script = "#!/bin/sh\nfor word in \"$@\"; do\n  case \"$word\" in\n";
  for (const std::string& flag : refused) script += "    " + flag + "*) exit 1 ;;\n";
  script += "  esac\ndone\nexec " + real + " \"$@\"\n";
  const std::string path = scratch.write(name, script);
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// The project mode gives the same results through gcc's plugin as through
// its dumps: with a gcc that makes no dumps it uses the plugin, and with one
// that loads no plugin it falls back to the dumps. clang's project mode reads
// bitcode, which spares the code generation a compile with the plugin does,
// even where clang would make no bitcode.
TEST_P(Plugins, TheProjectModeUsesThePluginWhereTheCompilerLoadsIt) {
  const Compiler& compiler = GetParam();
  const std::string project = kFixtures + "/project";
  configure(project, dir_ + "/build", "");
  const std::vector<std::string> run = {"--json", "--project", dir_ + "/build", "--exclude",
                                        "*broken*"};
  std::vector<std::string> through_dumps = run;
  through_dumps.push_back("--no-plugins");
  const ProgramResult dumps = run_companion(through_dumps);
  ASSERT_EQ(dumps.exit_status, 0) << dumps.err;
  ASSERT_FALSE(dumps.out.empty());
  EXPECT_EQ(run_companion(run).out, dumps.out);

  struct Case {
    std::string why;
    std::vector<std::string> refused;
  };
  const std::vector<Case> cases = {
      {"no dumps", {"-fdump-", "-emit-llvm"}},
      {"no plugin", {"-fplugin=", "-fpass-plugin="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const bool refused_dumps = c.why == "no dumps";
    std::string name = c.why;
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string build = dir_ + "/" + name;
    configure(project, build, "", refusing_compiler(scratch_, name + "-cc", compiler.c, c.refused),
              refusing_compiler(scratch_, name + "-cxx", compiler.cxx, c.refused));
    std::vector<std::string> args = run;
    args[2] = build;
    const ProgramResult r = run_companion(args);
    if (refused_dumps && !compiler.in_project_mode) {
      EXPECT_EQ(r.exit_status, 4) << "a clang that makes no bitcode fails its units";
      continue;
    }
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, dumps.out);
  }

  // After optimisation: gcc's plugin at its last tree pass; clang's, which
  // reads the IR only before the pipeline, leaves that stage to the dumps.
  std::vector<std::string> optimized = run, optimized_dumps = through_dumps;
  optimized.push_back("--stage=optimized");
  optimized_dumps.push_back("--stage=optimized");
  const ProgramResult after = run_companion(optimized);
  EXPECT_EQ(after.exit_status, 0) << after.err;
  EXPECT_EQ(after.out, run_companion(optimized_dumps).out);
}

INSTANTIATE_TEST_SUITE_P(Compilers, Plugins, testing::ValuesIn(kCompilers),
                         [](const testing::TestParamInfo<Compiler>& compiler) {
                           return std::string(compiler.param.name);
                         });

}  // namespace

#include "companion/project.h"

#include <fnmatch.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/compile_database.h"
#include "companion/compiler_plugins.h"
#include "companion/graph_compile.h"
#include "companion/progress.h"
#include "companion/unit_functions.h"
#include "elf/record_sections.h"
#include "graphviz/dot_reader.h"
#include "io/whole_file.h"
#include "llvm/ir_reader.h"
#include "os/processes.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void note_interrupt(int signal) { g_interrupted = signal; }

// While it lives, an interrupt or a termination request is noted instead of
// ending the process, so that the run can clean up first; it then ends the
// process by the same signal. A signal ignored from the start (a background
// job's interrupt) stays ignored.
class InterruptGuard {
 public:
  InterruptGuard() {
    catch_signal(SIGINT, old_int_);
    catch_signal(SIGTERM, old_term_);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }
  /// Ends the process as the signal noted would have.
  [[noreturn]] void end_by_signal() {
    const int signal = g_interrupted;
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    sigemptyset(&fatal.sa_mask);
    sigaction(signal, &fatal, nullptr);
    raise(signal);
    _exit(128 + signal);
  }

 private:
  static void catch_signal(int signal, struct sigaction& old) {
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait comes back at once
    sigaction(signal, &action, nullptr);
  }
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

// A private directory for the run's files, removed with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/isomorfismo-project-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool chosen(const std::string& file, const CfgOptions& options) {
  const auto matches = [&](const std::vector<std::string>& globs) {
    return std::any_of(globs.begin(), globs.end(), [&](const std::string& glob) {
      return fnmatch(glob.c_str(), file.c_str(), 0) == 0;
    });
  };
  if (!options.include.empty() && !matches(options.include)) return false;
  return !matches(options.exclude);
}

// An assembler source has no functions of C's to show.
bool is_assembler(const std::string& file) {
  const std::string extension = fs::path(file).extension().string();
  return extension == ".s" || extension == ".S" || extension == ".sx" || extension == ".asm";
}

// The first line of a failed compile's output that names an error, else its first.
std::string first_error(const std::string& output) {
  std::string first;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (first.empty()) first = line;
    if (line.find("error") != std::string::npos) return line;
    start = end + 1;
  }
  return first.empty() ? "no message" : first;
}

std::string command_line(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

// What the functions of one unit are, read as the unit ends.
struct Unit {
  std::string file;  // as the run names it
  std::vector<FunctionGraph> functions;
};

struct Collector : FunctionSink {
  Unit& unit;
  ResultPrinter& printer;
  Collector(Unit& u, ResultPrinter& p) : unit(u), printer(p) {}
  void function(FunctionGraph&& f) override { unit.functions.push_back(std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    printer.function_failed(unit.file, name, why);
  }
};

class ProjectRun {
 public:
  ProjectRun(const CfgOptions& options, ResultPrinter& printer)
      : options_(options), printer_(printer) {}

  void run() {
    std::vector<CompileCommand> commands;
    try {
      commands = read_compile_database(options_.project);
    } catch (const InputError& e) {
      printer_.error(e.detail());
      return;
    }
    std::error_code error;
    root_ = fs::current_path(error).lexically_normal();
    for (CompileCommand& c : commands) {
      const std::string file = project_path(root_, c.directory, c.file);
      if (chosen(file, options_) && !is_assembler(file)) chosen_.push_back({std::move(c), file});
    }
    if (scratch_.path().empty()) {
      printer_.error("cannot make a temporary directory for the graphs");
      return;
    }
    units_.resize(chosen_.size());
    compile_all();
    print_all();
  }

 private:
  struct Entry {
    CompileCommand command;
    std::string file;
  };

  // How a compiler gives its graphs: gcc or clang, by what it says of
  // itself, and through its plugin when it loads it; asked once each,
  // before any compile runs.
  struct Compiler {
    CompilerKind kind;
    std::string plugin;  // empty: its dumps
  };

  const Compiler& compiler_of(const std::string& compiler, const std::string& directory) {
    if (const auto known = compilers_.find(compiler); known != compilers_.end()) {
      return known->second;
    }
    Compiler found{
        compiler.find("clang") != std::string::npos ? CompilerKind::kClang : CompilerKind::kGcc,
        ""};
    std::string version;
    if (run_alone({compiler, "--version"}, directory, &version)) {
      if (version.find("clang") != std::string::npos) found.kind = CompilerKind::kClang;
    }
    found.plugin = plugin_for(compiler, directory, found.kind);
    return compilers_.emplace(compiler, found).first->second;
  }

  // The plugin `compiler` loads, tried on an empty unit, or nothing. Only
  // gcc's: its plugin spares gcc writing a dump and this command parsing it.
  // clang's graphs come as bitcode, without code generation, and the same
  // reader reads them; through its plugin clang would also generate the
  // object's code, with debug information for the lines (on Zstandard at
  // -O0, 1.24x the plain build against 0.93x).
  std::string plugin_for(const std::string& compiler, const std::string& directory,
                         CompilerKind kind) {
    if (!options_.plugins || kind != CompilerKind::kGcc || plugins_.gcc.empty()) return "";
    const bool loads = run_alone(
        {compiler, "-fplugin=" + plugins_.gcc, "-fsyntax-only", "-x", "c", "/dev/null"}, directory);
    return loads ? plugins_.gcc : "";
  }

  // Runs a command while nothing else runs; whether it ends well, and what
  // it wrote when asked.
  bool run_alone(const std::vector<std::string>& command, const std::string& directory,
                 std::string* output = nullptr) {
    const std::string written = scratch_.path() + "/probe.out";
    std::string failure;
    if (processes_.start(command, directory, written, failure) < 0) return false;
    const ChildProcesses::Ended ended = processes_.wait_any();
    if (output != nullptr) {
      std::string ignored;
      *output = read_whole_file(written, ignored).value_or("");
    }
    return ended.status == 0;
  }

  void compile_all() {
    for (const Entry& e : chosen_) compiler_of(e.command.arguments.front(), e.command.directory);
    InterruptGuard interrupts;
    Progress progress(isatty(STDERR_FILENO) != 0 && !options_.quiet, chosen_.size());
    size_t next = 0, done = 0, functions = 0;
    std::map<pid_t, size_t> unit_of;
    progress.update(0, 0);
    while (done < chosen_.size()) {
      while (next < chosen_.size() && processes_.running() < options_.jobs) {
        const size_t i = next++;
        const Entry& e = chosen_[i];
        const std::string dir = scratch_.path() + "/unit-" + std::to_string(i);
        std::error_code error;
        fs::create_directory(dir, error);
        const Compiler& compiler = compiler_of(e.command.arguments.front(), e.command.directory);
        compiles_.emplace(
            i, graph_compile(e.command, compiler.kind, options_.stage, dir, compiler.plugin));
        std::string failure;
        const pid_t pid =
            processes_.start(compiles_.at(i).arguments, e.command.directory, dir + ".out", failure);
        if (pid < 0) {
          progress.clear();
          printer_.unit_failed(e.file + ": " + failure);
          ++done;
          continue;
        }
        unit_of.emplace(pid, i);
      }
      const ChildProcesses::Ended ended = processes_.wait_any();
      if (g_interrupted != 0) {
        processes_.kill_all();
        std::error_code ignored;
        fs::remove_all(scratch_.path(), ignored);
        progress.clear();
        interrupts.end_by_signal();
      }
      if (ended.pid < 0) {
        if (processes_.running() == 0) break;  // none left to wait for
        continue;
      }
      const auto found = unit_of.find(ended.pid);
      if (found == unit_of.end()) continue;
      const size_t i = found->second;
      unit_of.erase(found);
      ++done;
      const std::string dir = scratch_.path() + "/unit-" + std::to_string(i);
      if (ended.status != 0) {
        std::string ignored;
        const std::optional<std::string> output = read_whole_file(dir + ".out", ignored);
        progress.clear();
        printer_.unit_failed(chosen_[i].file +
                             ": does not compile: " + first_error(output.value_or("")) + " (" +
                             command_line(compiles_.at(i).arguments) + ")");
      } else {
        read_unit(i, dir);
        functions += units_[i].functions.size();
      }
      std::error_code ignored;
      fs::remove_all(dir, ignored);
      fs::remove(dir + ".out", ignored);
      compiles_.erase(i);
      progress.update(done, functions);
    }
    progress.clear();
  }

  void read_unit(size_t i, const std::string& dir) {
    Unit& unit = units_[i];
    unit.file = chosen_[i].file;
    const GraphCompile& compile = compiles_.at(i);
    if (!compile.object.empty()) {
      read_object(i, compile.object);
      return;
    }
    std::string graph_file = compile.bitcode;
    if (compile.kind == CompilerKind::kGcc) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".dot") graph_file = entry.path().string();
      }
    }
    // gcc writes no dump for a unit without functions (declarations
    // only, or assembler): it has none to show.
    if (graph_file.empty()) return;
    std::string failure;
    const std::optional<std::string> text = read_whole_file(graph_file, failure);
    if (!text) {
      printer_.unit_failed(unit.file + ": the compiler wrote no graphs: " + failure);
      return;
    }
    Collector collect(unit, printer_);
    try {
      if (compile.kind == CompilerKind::kGcc) {
        read_dot(*text, options_.dot, collect);
      } else {
        read_llvm_ir(*text, collect);
      }
    } catch (const InputError& e) {
      printer_.error(located(unit.file, e));
    }
  }

  // The functions a plugin recorded in the unit's object.
  void read_object(size_t i, const std::string& object) {
    Unit& unit = units_[i];
    std::string failure;
    const std::optional<std::string> bytes = read_whole_file(object, failure);
    if (!bytes) {
      printer_.unit_failed(unit.file + ": the compiler wrote no object: " + failure);
      return;
    }
    RecordedUnits recorded(unit.file, printer_);
    try {
      if (read_record_sections(*bytes, recorded) == 0) {
        printer_.unit_failed(unit.file + ": the plugin wrote no graphs into " + object);
      }
    } catch (const InputError& e) {
      printer_.error(located(unit.file, e));
    }
    for (RecordedUnits::Unit& recorded_unit : recorded.units) {
      for (FunctionGraph& f : recorded_unit.functions) unit.functions.push_back(std::move(f));
    }
  }

  // Every function once, the units in the database's order.
  void print_all() {
    UnitFunctions functions(root_);
    for (size_t i = 0; i < units_.size(); ++i) {
      functions.add(units_[i].file, units_[i].file, chosen_[i].command.directory,
                    std::move(units_[i].functions));
    }
    functions.print(printer_);
  }

  const CfgOptions& options_;
  ResultPrinter& printer_;
  fs::path root_;
  std::vector<Entry> chosen_;
  std::vector<Unit> units_;
  std::map<size_t, GraphCompile> compiles_;
  std::map<std::string, Compiler> compilers_;
  const CompilerPlugins plugins_ = find_compiler_plugins();
  ScratchDirectory scratch_;
  ChildProcesses processes_;  // stopped before the scratch directory goes
};

}  // namespace

void run_project(const CfgOptions& options, ResultPrinter& printer) {
  ProjectRun(options, printer).run();
}

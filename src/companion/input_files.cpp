/*
 * Reads each input into function graphs and passes them on by one of two routes. Text and native
 * graphs go to the printer while their input is being read; units recorded in ELF files are
 * gathered in objects_ and come out only in finish(), which therefore has to follow the last
 * read(). An InputError ends its own input, is reported to the printer, and lets the next input be
 * read.
 */
#include "companion/input_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "elf/record_sections.h"
#include "graphviz/dot_reader.h"
#include "io/input_format.h"
#include "io/native_reader.h"
#include "io/number_scanner.h"
#include "io/whole_file.h"
#include "llvm/ir_reader.h"

namespace {

// Hands on what a reader finds, naming the input it found it in.
class Forward : public FunctionSink {
 public:
  // Keeps references only, so the file name and the printer must outlive it; read_one() makes one
  // for each input.
  Forward(const std::string& file, ResultPrinter& printer) : file_(file), printer_(printer) {}
  void function(FunctionGraph&& f) override { printer_.function(file_, std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    printer_.function_failed(file_, name, why);
  }

 private:
  const std::string& file_;
  ResultPrinter& printer_;
};

// Only the last suffix counts, and its case matters: foo.c.015t.cfg.dot gives ".dot".
bool is_dump(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".dot" || extension == ".ll" || extension == ".bc";
}

bool is_object(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".o" || extension == ".a";
}

}  // namespace

InputFiles::InputFiles(const CfgOptions& options, ResultPrinter& printer)
    : options_(options), printer_(printer), objects_([] {
        // The error_code overload keeps the constructor from throwing when the current directory
        // cannot be had.
        std::error_code error;
        return std::filesystem::current_path(error).lexically_normal();
      }()) {}

// The units of an object, their files named as the project mode names them;
// returns how many plugin sections it holds.
size_t InputFiles::read_objects(const std::string& file, const std::string& text) {
  // The set belongs to the object, not to this call, so it carries what was read from one file to
  // the next.
  RecordedUnits units(file, printer_, &payloads_);
  const size_t sections = read_record_sections(text, units);
  for (RecordedUnits::Unit& unit : units.units) {
    objects_.add(file, project_path(objects_.root(), unit.directory, unit.source), unit.directory,
                 std::move(unit.functions));
  }
  return sections;
}

// Returns how many plugin sections the file holds.
size_t InputFiles::read_one(const std::string& file, bool in_directory) {
  std::string failure;
  const std::optional<std::string> text = read_whole_file(file, failure);
  if (!text) {
    printer_.error(failure);
    return 0;
  }
  size_t sections = 0;
  Forward forward(file, printer_);
  try {
    // A format given with -f wins over the one detected.
    switch (options_.format.value_or(detect_format(*text))) {
      case InputFormat::kDot:
        read_dot(*text, options_.dot, forward);
        break;
      case InputFormat::kLlvmIr:
        read_llvm_ir(*text, forward);
        break;
      case InputFormat::kElf:
        sections = read_objects(file, *text);
        // For a file found in a directory, zero is only returned; read() judges it once it has
        // seen them all.
        if (sections == 0 && !in_directory) {
          throw InputError("no " + std::string(kRecordSection) +
                           " section: was it built with the plugin, and not stripped?");
        }
        break;
      case InputFormat::kNative: {
        MemorySource source(*text);
        NumberScanner scanner(source);
        NativeGraph read = read_native_graph(scanner, printer_.memory().arc_room(text->size()));
        // Thrown before the graph is handed on, so a partial one never reaches the printer.
        if (const std::optional<InputError> cut = early_end(read)) throw *cut;
        printer_.native_graph(file, std::move(read.graph));
        break;
      }
    }
  } catch (const InputError& e) {
    // Functions handed on before the error stay handed on.
    printer_.error(located(file, e));
  }
  return sections;
}

void InputFiles::read(const std::string& file) {
  std::error_code error;
  // A path that does not exist is no directory either, so read_one() gets it and reports the
  // failure.
  if (file == "-" || !std::filesystem::is_directory(file, error)) {
    read_one(file, /*in_directory=*/false);
    return;
  }
  std::vector<std::string> inputs;
  for (auto it = std::filesystem::recursive_directory_iterator(
           file, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && (is_dump(it->path()) || is_object(it->path()))) {
      inputs.push_back(it->path().string());
    }
  }
  // The inputs found before the error are still read.
  if (error) printer_.error(file + ": cannot read the directory: " + error.message());
  // Directory iteration has no fixed order; sorting makes the output repeatable.
  std::sort(inputs.begin(), inputs.end());
  size_t objects = 0, sections = 0;
  for (const std::string& input : inputs) {
    sections += read_one(input, /*in_directory=*/true);
    // Three objects and no dump make objects equal inputs.size(); one .dot beside them makes it 3
    // against 4, and the error below is not raised.
    if (is_object(input)) ++objects;
  }
  // Objects but nothing to read: a build made without the plugin.
  if (objects != 0 && objects == inputs.size() && sections == 0) {
    printer_.error(file + ": no object under it has a " + std::string(kRecordSection) +
                   " section: was it built with the plugin?");
  }
}

void InputFiles::finish() { objects_.print(printer_); }

#include "companion/input_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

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
  Forward(const std::string& file, ResultPrinter& printer) : file_(file), printer_(printer) {}
  void function(FunctionGraph&& f) override { printer_.function(file_, std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    printer_.function_failed(file_, name, why);
  }

 private:
  const std::string& file_;
  ResultPrinter& printer_;
};

bool is_dump(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".dot" || extension == ".ll" || extension == ".bc";
}

void read_one(const std::string& file, const CfgOptions& options, ResultPrinter& printer) {
  std::string failure;
  const std::optional<std::string> text = read_whole_file(file, failure);
  if (!text) {
    printer.error(failure);
    return;
  }
  Forward forward(file, printer);
  try {
    switch (options.format.value_or(detect_format(*text))) {
      case InputFormat::kDot:
        read_dot(*text, options.dot, forward);
        break;
      case InputFormat::kLlvmIr:
        read_llvm_ir(*text, forward);
        break;
      case InputFormat::kNative: {
        MemorySource source(*text);
        NumberScanner scanner(source);
        NativeGraph read = read_native_graph(scanner, printer.memory().arc_room(text->size()));
        if (const std::optional<InputError> cut = early_end(read)) throw *cut;
        printer.native_graph(file, std::move(read.graph));
        break;
      }
    }
  } catch (const InputError& e) {
    printer.error(located(file, e));
  }
}

}  // namespace

void read_input_file(const std::string& file, const CfgOptions& options, ResultPrinter& printer) {
  std::error_code error;
  if (file == "-" || !std::filesystem::is_directory(file, error)) {
    read_one(file, options, printer);
    return;
  }
  std::vector<std::string> dumps;
  for (auto it = std::filesystem::recursive_directory_iterator(
           file, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && is_dump(it->path())) dumps.push_back(it->path().string());
  }
  if (error) printer.error(file + ": cannot read the directory: " + error.message());
  std::sort(dumps.begin(), dumps.end());
  for (const std::string& dump : dumps) read_one(dump, options, printer);
}

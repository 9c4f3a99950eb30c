// The functions of many compilation units, each function once: a header's
// inline function is compiled by every unit that includes it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "companion/result_printer.h"
#include "io/function_graph.h"
#include "io/graph_record.h"
#include "io/name_table.h"

/// `path` as a person would give it: relative to `root` (the directory the
/// command runs in) when under it, as an editor opens it, else absolute;
/// `path` itself relative to `base` when relative.
std::string project_path(const std::filesystem::path& root, const std::string& base,
                         std::string_view path);

/// Collects the functions of units as they are read, and hands each on once.
class UnitFunctions {
 public:
  explicit UnitFunctions(std::filesystem::path root) : root_(std::move(root)) {}
  UnitFunctions(const UnitFunctions&) = delete;
  UnitFunctions& operator=(const UnitFunctions&) = delete;

  /// The functions of `unit` (as the run names it), read from `input` and
  /// compiled in `directory`: their lines' files are made project paths
  /// against it, as the compiler named them from there, so that one file
  /// is named alike from every unit.
  void add(const std::string& input, const std::string& unit, const std::string& directory,
           std::vector<FunctionGraph> functions);

  /// Hands every function to `printer` once, in the order first seen, as
  /// the input it was first read from: keyed by its file, first line and
  /// name, one variant for each distinct graph, with the units that
  /// compiled it. A function without a location is always its own.
  /// Leaves nothing to hand on again.
  void print(ResultPrinter& printer);

  const std::filesystem::path& root() const { return root_; }

 private:
  struct Variant {
    std::string digest;
    FunctionGraph graph;
    std::string input;
    std::vector<std::string> units;
  };
  using Key = std::tuple<std::string, uint32_t, std::string>;

  std::filesystem::path root_;
  std::map<Key, std::vector<size_t>> variants_of_;
  std::vector<Variant> variants_;
  NameTable paths_;  // outlives every function printed
};

/// The units of an object's plugin sections as they are read, each with its
/// functions; what cannot be read is said to `printer` as of `file`.
class RecordedUnits : public RecordSink {
 public:
  struct Unit {
    std::string directory, source;
    std::vector<FunctionGraph> functions;
  };

  /// With `seen`, a payload read before (the same object again in an
  /// archive) is passed over, and each one read is added to it.
  RecordedUnits(const std::string& file, ResultPrinter& printer,
                std::unordered_set<std::string>* seen = nullptr)
      : file_(file), printer_(printer), seen_(seen) {}

  void unit(const RecordedUnit& u) override;
  void function(FunctionGraph&& f) override;
  void function_failed(std::string_view name, const InputError& why) override;
  void payload_failed(const InputError& why) override;

  std::vector<Unit> units;

 private:
  const std::string& file_;
  ResultPrinter& printer_;
  std::unordered_set<std::string>* seen_;
  bool skipping_ = false;
};

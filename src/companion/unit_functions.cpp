/*
 * Merges the functions of many units by place, name and graph hash, and keeps them in the order
 * first seen until print() hands them on. RecordedUnits gathers units and their functions from a
 * record reader, passing over payloads already seen.
 */
#include "companion/unit_functions.h"

#include <algorithm>
#include <utility>

#include "analysis/graph_hash.h"

namespace fs = std::filesystem;

// Works on the text alone, without resolving links. With root /w and base /w/build, "../src/a.c"
// becomes "src/a.c", while "/usr/include/x.h" would start with ".." and stays in full.
std::string project_path(const fs::path& root, const std::string& base, std::string_view path) {
  fs::path full(path);
  if (full.is_relative()) full = fs::path(base) / full;
  full = full.lexically_normal();
  const fs::path relative = full.lexically_relative(root);
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return full.string();
}

void UnitFunctions::add(const std::string& input, const std::string& unit,
                        const std::string& directory, std::vector<FunctionGraph> functions) {
  for (FunctionGraph& f : functions) {
    const auto in_project = [&](SourceLines& lines) {
      if (lines.known()) lines.file = paths_.intern(project_path(root_, directory, lines.file));
    };
    for (SourceLines& lines : f.lines) in_project(lines);
    in_project(f.location);
    if (!f.location.known()) {  // nothing to know it again by
      variants_.push_back({"", std::move(f), input, {unit}});
      continue;
    }
    // Built after the paths are rewritten, so a header reached from two directories gets one key.
    const Key key{std::string(f.location.file), f.location.first, std::string(f.name)};
    std::string digest = graph_hash(f.graph);
    std::vector<size_t>& seen = variants_of_[key];
    const auto same = std::find_if(seen.begin(), seen.end(),
                                   [&](size_t v) { return variants_[v].digest == digest; });
    if (same != seen.end()) {
      variants_[*same].units.push_back(unit);
      continue;
    }
    // The index is taken before the push, so it names the new element; indices stay valid as the
    // vector grows.
    seen.push_back(variants_.size());
    variants_.push_back({std::move(digest), std::move(f), input, {unit}});
  }
}

void UnitFunctions::print(ResultPrinter& printer) {
  for (Variant& v : variants_) printer.function(v.input, std::move(v.graph), v.units);
  // The graphs have been moved out, and the map's indices point into this vector, so both are
  // emptied together.
  variants_.clear();
  variants_of_.clear();
}

void RecordedUnits::unit(const RecordedUnit& u) {
  // The flag holds until the next unit, so the functions and failures of a repeated payload are
  // dropped with it.
  skipping_ = seen_ != nullptr && !seen_->emplace(u.payload).second;
  if (!skipping_) units.push_back({std::string(u.directory), std::string(u.source), {}});
}

void RecordedUnits::function(FunctionGraph&& f) {
  if (!skipping_) units.back().functions.push_back(std::move(f));
}

void RecordedUnits::function_failed(std::string_view name, const InputError& why) {
  if (!skipping_) printer_.function_failed(file_, name, why);
}

void RecordedUnits::payload_failed(const InputError& why) { printer_.error(located(file_, why)); }

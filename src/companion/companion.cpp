/*
 * Sends either a project or the listed inputs through one ResultPrinter, whose finish gives the
 * exit status. If the printer cannot start, the run ends before any input is read.
 */
#include "companion/companion.h"

#include <optional>
#include <string>
#include <vector>

#include "companion/input_files.h"
#include "companion/project.h"
#include "companion/result_printer.h"

int run_companion(const CfgOptions& options, OutputSink& out, const Diagnostics& diagnostics) {
  ResultPrinter printer(options, out, diagnostics);
  if (!printer.start()) return kExitFailure;
  if (!options.project.empty()) {
    run_project(options, printer);
    return printer.finish();
  }
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  InputFiles inputs(options, printer);
  for (const std::string& file : files) inputs.read(file);
  inputs.finish();
  return printer.finish();
}

// Reading the inputs named on the command line, in whatever format each is.
#pragma once

#include <string>
#include <unordered_set>

#include "companion/options.h"
#include "companion/result_printer.h"
#include "companion/unit_functions.h"

/// Reads one input after another and hands every function to the printer.
class InputFiles {
 public:
  InputFiles(const CfgOptions& options, ResultPrinter& printer);

  /// Reads `file` ("-" for standard input) in the format given or told from
  /// its content: DOT, LLVM IR, the native format (which input cut short
  /// makes an error here; isomorfismo only warns, for its callers), or an
  /// ELF object, archive or program, whose plugin sections are kept for
  /// finish(). A directory stands for every dump under it (*.dot, *.ll,
  /// *.bc) and every object and archive (*.o, *.a), in the order of their
  /// paths; an object there without a section is passed over, unless no
  /// object there has one and there is no dump either.
  void read(const std::string& file);

  /// Hands on the functions of the objects read, each function once (a
  /// header's inline function is compiled by every unit that includes it)
  /// and each unit once (an object is often in an archive too).
  void finish();

 private:
  size_t read_one(const std::string& file, bool in_directory);
  size_t read_objects(const std::string& file, const std::string& text);

  const CfgOptions& options_;
  ResultPrinter& printer_;
  UnitFunctions objects_;
  std::unordered_set<std::string> payloads_;  // each unit read, to read it once
};

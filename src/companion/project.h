// A whole project in one command: every unit of a compilation database
// compiled for its graphs, several at once, and every function once.
#pragma once

#include "companion/options.h"
#include "companion/result_printer.h"

/// Runs each chosen entry of the database `options.project` (its own
/// compiler, arguments and directory, changed by graph_compile to write
/// into a private temporary directory only), `options.jobs` at a time,
/// reads each unit's graphs as it ends and deletes them, and when all are
/// read hands every function to `printer` once: in the database's order,
/// then the unit's, each function keyed by its file, line and name, with
/// the units that compiled it (a function whose graphs differ between
/// units comes once for each graph). Files are named relative to the
/// current directory when under it, else in full. A unit that does not compile is one
/// line, and the others go on. Temporary files are removed on every way
/// out, an interrupt included (which then ends the process as it would).
void run_project(const CfgOptions& options, ResultPrinter& printer);

// A compilation database (compile_commands.json): how each unit of a
// project is compiled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One entry: the directory the command runs in, the source file, and the
/// command's words, the compiler first.
struct CompileCommand {
  std::string directory;
  std::string file;
  std::vector<std::string> arguments;
};

/// The entries of the database at `path`, a compile_commands.json or a
/// directory that holds one, in its order. Throws InputError for a file
/// that cannot be read or is not a database, and for an entry without a
/// directory, a file, or a command or arguments, naming the entry.
std::vector<CompileCommand> read_compile_database(const std::string& path);

/// A command line's words as a POSIX shell splits them: blanks apart,
/// single quotes literal, double quotes with \", \\, \$ and \` escaped, a
/// backslash outside quotes taking the next character as it is. Throws
/// InputError for an unclosed quote.
std::vector<std::string> shell_words(std::string_view command);

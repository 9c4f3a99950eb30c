/*
 * Turns a compilation database into a list of commands already split into words. The file is read
 * whole and parsed as JSON, then each entry is checked, and a command given as one string goes
 * through shell_words. The first bad entry ends the read with an InputError, so a caller gets the
 * complete list or none.
 */
#include "companion/compile_database.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "io/input_error.h"
#include "io/whole_file.h"

std::vector<std::string> shell_words(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty word from no word: a '' b gives three words, the middle one empty, while
  // several blanks in a row add nothing.
  bool in_word = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (i + 1 < command.size()) word += command[++i];
    } else if (c == '\'') {
      const size_t end = command.find('\'', i + 1);
      if (end == std::string_view::npos) throw InputError("an unclosed ' in the command");
      word += command.substr(i + 1, end - i - 1);
      // Left on the closing quote; the loop's own step moves past it. Text right after it joins
      // the same word, so a'b'c is abc.
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= command.size()) throw InputError("an unclosed \" in the command");
        if (command[i] == '"') break;
        // Inside double quotes a backslash is dropped only before one of these four characters:
        // "\$x" gives $x, but "\n" keeps both characters.
        if (command[i] == '\\' && i + 1 < command.size() &&
            std::string_view("\"\\$`").find(command[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += command[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::vector<CompileCommand> read_compile_database(const std::string& path) {
  std::error_code error;
  // With the error code a missing path does not throw here; it counts as a file, and the read
  // below reports it.
  const std::string file = std::filesystem::is_directory(path, error)
                               ? (std::filesystem::path(path) / "compile_commands.json").string()
                               : path;
  std::string failure;
  const std::optional<std::string> text = read_whole_file(file, failure);
  if (!text) throw InputError(failure);
  nlohmann::json database;
  try {
    database = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw InputError(file + ": not a compilation database: " + e.what());
  }
  if (!database.is_array()) throw InputError(file + ": not a compilation database: no array");
  std::vector<CompileCommand> commands;
  for (size_t i = 0; i < database.size(); ++i) {
    const nlohmann::json& entry = database[i];
    const std::string which = file + ": entry " + std::to_string(i + 1);
    // Gives nothing for a missing key, a value that is no string, or an entry that is no object,
    // so one test covers all three.
    const auto text_of = [&](const char* key) -> std::optional<std::string> {
      if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return {};
      return entry[key].get<std::string>();
    };
    const std::optional<std::string> directory = text_of("directory");
    const std::optional<std::string> source = text_of("file");
    if (!directory || !source) throw InputError(which + " has no directory or no file");
    CompileCommand command{*directory, *source, {}};
    // An arguments array takes precedence over command, even when it is empty; an empty one then
    // fails the check below.
    if (entry.contains("arguments") && entry["arguments"].is_array()) {
      for (const nlohmann::json& word : entry["arguments"]) {
        if (!word.is_string()) throw InputError(which + " has an argument that is no string");
        command.arguments.push_back(word.get<std::string>());
      }
    } else if (const std::optional<std::string> line = text_of("command")) {
      try {
        command.arguments = shell_words(*line);
      } catch (const InputError& e) {
        throw InputError(which + ": " + e.detail());
      }
    }
    if (command.arguments.empty()) throw InputError(which + " has no command and no arguments");
    commands.push_back(std::move(command));
  }
  return commands;
}

/*
 * Looks for the gcc plugin relative to the running executable, first in the build tree's place,
 * then in the installed one. The first regular file found wins.
 */
#include "companion/compiler_plugins.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CompilerPlugins find_compiler_plugins() {
  std::error_code error;
  // The link names the executable itself, so the search does not depend on the working directory
  // or PATH.
  const fs::path command = fs::read_symlink("/proc/self/exe", error);
  CompilerPlugins found;
  if (error) return found;
  for (const char* place : {ISOMORFISMO_PLUGINS_BESIDE, ISOMORFISMO_PLUGINS_INSTALLED}) {
    const fs::path directory = (command.parent_path() / place).lexically_normal();
    const auto look = [&](std::string& path, const char* file) {
      if (path.empty() && fs::is_regular_file(directory / file, error)) {
        path = (directory / file).string();
      }
    };
    look(found.gcc, kGccPluginFile);
  }
  return found;
}

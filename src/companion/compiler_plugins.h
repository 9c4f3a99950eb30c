// Where this installation's gcc plugin is, which the project mode compiles
// with: beside the command.
#pragma once

#include <string>

/// The file name the build gives the gcc plugin: gcc names a plugin's
/// arguments after its file (-fplugin-arg-isomorfismo_gcc-stage=optimized).
inline constexpr const char* kGccPluginFile = "isomorfismo_gcc.so";

struct CompilerPlugins {
  std::string gcc;  ///< the gcc plugin's path, empty when there is none
};

/// The plugin in lib/isomorfismo/ of the build tree the running command is
/// in, else where cmake --install put it relative to it; the path empty
/// when the file is not there.
CompilerPlugins find_compiler_plugins();

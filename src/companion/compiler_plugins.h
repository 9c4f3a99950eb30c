// Where this installation's compiler plugins are: beside the command.
#pragma once

#include <string>

/// The file names the build gives the plugins: gcc names a plugin's
/// arguments after its file (-fplugin-arg-isomorfismo_gcc-stage=optimized).
inline constexpr const char* kGccPluginFile = "isomorfismo_gcc.so";
inline constexpr const char* kClangPluginFile = "isomorfismo_clang.so";

struct CompilerPlugins {
  std::string gcc;    ///< the gcc plugin's path, empty when there is none
  std::string clang;  ///< the clang pass plugin's path, empty when there is none
};

/// The plugins in lib/isomorfismo/ of the build tree the running command
/// is in, else where cmake --install put them relative to it; each path
/// empty when the file is not there.
CompilerPlugins find_compiler_plugins();

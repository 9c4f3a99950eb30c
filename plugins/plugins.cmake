# The compiler plugins, each an optional target built when what it needs is
# found, into lib/isomorfismo/ of the build tree and of the installation:
# isomorfismo-cfg --project finds them there, beside itself.
include(GNUInstallDirs)
set(ISOMORFISMO_PLUGIN_DIR "${CMAKE_BINARY_DIR}/lib/isomorfismo")
file(RELATIVE_PATH ISOMORFISMO_INSTALLED_PLUGINS "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBDIR}/isomorfismo")
set(ISOMORFISMO_PLUGINS)

# A plugin runs inside the compiler, which is built without the sanitizers:
# it takes the project's warnings only.
function(isomorfismo_plugin target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                       "${ISOMORFISMO_PLUGIN_DIR}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_libraries(${target} PRIVATE isomorfismo_warnings)
endfunction()

# gcc loads a plugin only into the version it was built for, so the plugin is
# built by the same g++, against that compiler's headers (Debian's
# gcc-12-plugin-dev), and named by gcc for its arguments:
# -fplugin-arg-isomorfismo_gcc-stage=optimized.
set(gcc_plugin_headers "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=plugin
                  OUTPUT_VARIABLE gcc_plugin_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(EXISTS "${gcc_plugin_headers}/include/gcc-plugin.h")
  set(gcc_plugin_sources plugins/gcc/gcc_plugin.cpp src/io/graph_record.cpp
      src/io/record_assembly.cpp)
  isomorfismo_plugin(isomorfismo_gcc ${gcc_plugin_sources})
  # gcc is built without run-time type information, which a class derived
  # from its passes would otherwise ask of it.
  foreach(target isomorfismo_gcc)
    target_include_directories(${target} SYSTEM PRIVATE "${gcc_plugin_headers}/include")
    target_compile_options(${target} PRIVATE -fno-rtti)
  endforeach()
  list(APPEND ISOMORFISMO_PLUGINS isomorfismo_gcc)
  set(ISOMORFISMO_GCC_PLUGIN "${ISOMORFISMO_PLUGIN_DIR}/isomorfismo_gcc.so")
  if(ISOMORFISMO_TESTS)
    # The same plugin, built as if for another gcc, which must refuse to load.
    add_library(isomorfismo_gcc_wrong_version MODULE ${gcc_plugin_sources})
    set_target_properties(isomorfismo_gcc_wrong_version PROPERTIES PREFIX "")
    target_include_directories(isomorfismo_gcc_wrong_version PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_include_directories(isomorfismo_gcc_wrong_version SYSTEM PRIVATE
                               "${gcc_plugin_headers}/include")
    target_compile_features(isomorfismo_gcc_wrong_version PRIVATE cxx_std_20)
    target_compile_options(isomorfismo_gcc_wrong_version PRIVATE -fno-rtti)
    target_compile_definitions(isomorfismo_gcc_wrong_version PRIVATE
                               ISOMORFISMO_GCC_BUILT_FOR="11.1.0")
  endif()
else()
  message(STATUS "no gcc plugin: ${CMAKE_CXX_COMPILER} is not g++, or has no plugin headers "
                 "(gcc-12-plugin-dev)")
endif()

# The clang pass plugin, against LLVM 14's headers and shared library
# (llvm-14-dev), which the companion needs anyway; with libiberty, whose
# demangler names C++ functions as the IR reader does.
if(EXISTS "${llvm_include_dir}/llvm/Passes/PassPlugin.h")
  set(clang_plugin_sources plugins/clang/clang_plugin.cpp src/llvm/module_reader.cpp
      src/io/graph_record.cpp src/io/record_assembly.cpp src/io/demangle.cpp)
  isomorfismo_plugin(isomorfismo_clang ${clang_plugin_sources})
  set(clang_plugins isomorfismo_clang)
  if(ISOMORFISMO_TESTS)
    # The same plugin, pretending the compiler runs another LLVM, which must
    # be refused.
    add_library(isomorfismo_clang_other_llvm MODULE ${clang_plugin_sources})
    set_target_properties(isomorfismo_clang_other_llvm PROPERTIES PREFIX "")
    target_include_directories(isomorfismo_clang_other_llvm PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_features(isomorfismo_clang_other_llvm PRIVATE cxx_std_20)
    target_compile_definitions(isomorfismo_clang_other_llvm PRIVATE
                               ISOMORFISMO_CLANG_PRETEND_OTHER_LLVM)
    list(APPEND clang_plugins isomorfismo_clang_other_llvm)
  endif()
  foreach(target ${clang_plugins})
    target_include_directories(${target} SYSTEM PRIVATE ${llvm_include_dir})
    target_compile_definitions(${target} PRIVATE __STDC_CONSTANT_MACROS __STDC_FORMAT_MACROS
                               __STDC_LIMIT_MACROS)
    target_link_libraries(${target} PRIVATE ${llvm_shared_library} ${LIBIBERTY} ${CMAKE_DL_LIBS})
    # GCC 12's false -Wrestrict, as for the IR reader.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  endforeach()
  list(APPEND ISOMORFISMO_PLUGINS isomorfismo_clang)
else()
  message(STATUS "no clang plugin: LLVM's pass plugin headers are missing")
endif()

install(TARGETS ${ISOMORFISMO_PLUGINS} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/isomorfismo")

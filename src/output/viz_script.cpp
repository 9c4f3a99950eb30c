#include "output/viz_script.h"

#ifdef ISOMORFISMO_VIZ_JS
// The file's bytes, put in the program as they are by the assembler.
asm(".section .rodata\n"
    ".global isomorfismo_viz_js_begin\n"
    "isomorfismo_viz_js_begin:\n"
    ".incbin \"" ISOMORFISMO_VIZ_JS
    "\"\n"
    ".global isomorfismo_viz_js_end\n"
    "isomorfismo_viz_js_end:\n"
    ".previous\n");
extern "C" const char isomorfismo_viz_js_begin[];
extern "C" const char isomorfismo_viz_js_end[];

std::string_view viz_script() {
  return {isomorfismo_viz_js_begin,
          static_cast<size_t>(isomorfismo_viz_js_end - isomorfismo_viz_js_begin)};
}
#else
std::string_view viz_script() { return {}; }
#endif

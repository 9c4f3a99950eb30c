#include "io/demangle.h"

#include <csetjmp>
#include <cstring>

// libiberty's demangler, the one gcc's tools use, with an interface that
// hands the readable name over in pieces instead of building it whole.
// Its header declares basename() its own way unless told the C library has it.
#define HAVE_DECL_BASENAME 1
extern "C" {
#include <libiberty/demangle.h>
}

namespace {

// Collects the pieces up to the cap, then stops the demangler: the
// readable form of a name can be exponentially longer than the name, and
// the demangler would otherwise go on printing it. The demangler allocates
// nothing on this path (its working memory is on its stack), so leaving it
// by longjmp leaks nothing; nothing on the way out has a destructor.
struct Collector {
  char text[kMostNameBytes + 1];
  size_t most;
  size_t length;
  bool cut;
  std::jmp_buf stop;
};

void collect(const char* piece, size_t size, void* opaque) {
  auto* c = static_cast<Collector*>(opaque);
  const size_t room = c->most + 1 - c->length;
  const size_t taken = size < room ? size : room;
  std::memcpy(c->text + c->length, piece, taken);
  c->length += taken;
  if (c->length > c->most) {
    c->cut = true;
    std::longjmp(c->stop, 1);
  }
}

}  // namespace

std::string demangled(std::string_view name, size_t most) {
  if (name.substr(0, 2) != "_Z") return std::string(name);
  const std::string mangled(name);
  Collector c;
  c.most = most < kMostNameBytes ? most : kMostNameBytes;
  c.length = 0;
  c.cut = false;
  int ok = 0;
  if (setjmp(c.stop) == 0) {
    ok = cplus_demangle_v3_callback(mangled.c_str(), DMGL_PARAMS | DMGL_TYPES, collect, &c);
  }
  if (c.cut) return std::string(c.text, c.most) + "...";
  if (ok == 0) return mangled;
  return std::string(c.text, c.length);
}

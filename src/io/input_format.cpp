/*
 * Tests the leading bytes in a fixed order. LLVM IR has to be ruled out before the letter test,
 * because text such as "define void" also begins with a letter and would pass for DOT.
 */
#include "io/input_format.h"

#include "io/ascii.h"
#include "io/ir_format.h"
#include "io/leading_text.h"

namespace {

bool is_elf_or_archive(std::string_view text) {
  for (const std::string_view magic : {"\x7f"
                                       "ELF",
                                       "!<arch>\n", "!<thin>\n"}) {
    if (text.substr(0, magic.size()) == magic) return true;
  }
  return false;
}

}  // namespace

InputFormat detect_format(std::string_view text) {
  if (is_elf_or_archive(text)) return InputFormat::kElf;
  if (is_llvm_ir(text)) return InputFormat::kLlvmIr;
  const size_t i = start_of_content(text);
  // Keeps text[i] below in range; blank or comment-only input counts as native.
  if (i == text.size()) return InputFormat::kNative;
  return is_letter(text[i]) ? InputFormat::kDot : InputFormat::kNative;
}

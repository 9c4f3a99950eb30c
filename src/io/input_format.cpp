#include "io/input_format.h"

#include "io/ascii.h"
#include "io/ir_format.h"
#include "io/leading_text.h"

InputFormat detect_format(std::string_view text) {
  if (is_llvm_ir(text)) return InputFormat::kLlvmIr;
  const size_t i = start_of_content(text);
  if (i == text.size()) return InputFormat::kNative;
  return is_letter(text[i]) ? InputFormat::kDot : InputFormat::kNative;
}

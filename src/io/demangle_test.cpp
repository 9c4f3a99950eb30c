// Unit tests of demangling: readable names, names left as they are, and a
// name whose readable form is exponentially long, cut at the cap.
#include "io/demangle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Demangled, ReadsItaniumNamesAndLeavesOthers) {
  struct Case {
    const char* name;
    const char* readable;
  };
  for (const Case& c :
       {Case{"_Z1fii", "f(int, int)"},
        Case{"_ZN3geo9clamp_sumIiLi4EEET_PKS1_", "int geo::clamp_sum<int, 4>(int const*)"},
        Case{"main", "main"}, Case{"_Z", "_Z"},  // not a mangled name after all
        Case{"_Zjunk!", "_Zjunk!"}}) {
    EXPECT_EQ(demangled(c.name), c.readable) << c.name;
  }
  EXPECT_EQ(demangled("_Z1fii", 5), "f(int...");
}

// void f(T40), where T0 = int and T(k+1) = P<Tk, Tk>, as g++ mangles it:
// 286 bytes that read as 2^40 "int"s. The demangler is stopped at the cap
// instead of printing them.
TEST(Demangled, StopsAnExponentiallyLongName) {
  const std::string mangled =
      "_Z1f1PIS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_I"
      "S_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IS_IiiES0_ES1_ES2_ES"
      "3_ES4_ES5_ES6_ES7_ES8_ES9_ESA_ESB_ESC_ESD_ESE_ESF_ESG_ESH_ESI_ESJ_ESK_"
      "ESL_ESM_ESN_ESO_ESP_ESQ_ESR_ESS_EST_ESU_ESV_ESW_ESX_ESY_ESZ_ES10_ES11_"
      "ES12_E";
  const std::string readable = demangled(mangled);
  EXPECT_EQ(readable.size(), kMostNameBytes + 3);
  EXPECT_EQ(readable.rfind("f(P<P<P<", 0), 0u) << readable.substr(0, 40);
  EXPECT_EQ(readable.substr(readable.size() - 3), "...");
}

}  // namespace

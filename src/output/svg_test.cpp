// Unit tests of the SVG rendering: a picture drawn whole, and a layout that
// outlives its budget stopped without leaving a file behind.
#include "output/svg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

class Svg : public testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/isomorfismo-svg-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    dir_ = scratch;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(Svg, DrawsAPictureWhole) {
  const std::string file = dir_ + "/small.svg";
  EXPECT_EQ(render_svg("digraph g { a -> b -> c; a -> c }", file), "");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
  EXPECT_NE(text.str().find("</svg>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
}

TEST_F(Svg, StopsALayoutThatOutlivesItsBudget) {
  // An unstructured graph: its layout takes far longer than no time at all.
  std::mt19937 random(1);
  std::string dot = "digraph g {";
  for (int i = 0; i < 600; ++i) {
    dot += " n" + std::to_string(random() % 300) + " -> n" + std::to_string(random() % 300) + ";";
  }
  dot += " }";
  const std::string file = dir_ + "/slow.svg";
  EXPECT_EQ(render_svg(dot, file, std::chrono::seconds(0)),
            "Graphviz could not lay it out within 0 s; --dot writes the picture for another "
            "layout tool");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
}

TEST_F(Svg, SaysWhenTheFileCannotBeWritten) {
  EXPECT_NE(render_svg("digraph g { a -> b }", dir_ + "/no/such/dir/x.svg"), "");
}

}  // namespace

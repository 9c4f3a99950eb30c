// Unit tests of the SVG rendering: a picture drawn whole, through a link, and
// a layout that outlives its budget or its caller stopped without leaving a
// file behind.
#include "graphviz/svg_render.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/scratch_directory.h"

namespace {

class Svg : public testing::Test {
 protected:
  /// The names in the scratch directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchDirectory scratch_;
  const std::string& dir_ = scratch_.path();
};

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An unstructured graph: its layout takes far longer than no time at all.
std::string slow_picture() {
  std::mt19937 random(1);
  std::string dot = "digraph g {";
  for (int i = 0; i < 600; ++i) {
    dot += " n" + std::to_string(random() % 300) + " -> n" + std::to_string(random() % 300) + ";";
  }
  return dot + " }";
}

TEST_F(Svg, DrawsAPictureWhole) {
  const std::string file = dir_ + "/small.svg";
  // A file of the user's that a fixed scratch name would take.
  std::ofstream(file + ".partial") << "keep";
  EXPECT_EQ(render_svg("digraph g { a -> b -> c; a -> c }", file), "");
  const std::string svg = file_text(file);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(file_text(file + ".partial"), "keep");
  EXPECT_EQ(files(), (std::vector<std::string>{"small.svg", "small.svg.partial"}));
}

TEST_F(Svg, WritesThroughALink) {
  const std::string target = dir_ + "/target.svg";
  std::ofstream(target) << "old";
  std::filesystem::create_symlink("target.svg", dir_ + "/link.svg");
  EXPECT_EQ(render_svg("digraph g { a -> b }", dir_ + "/link.svg"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/link.svg"));
  EXPECT_EQ(file_text(target).rfind("<?xml", 0), 0u);
  EXPECT_EQ(files(), (std::vector<std::string>{"link.svg", "target.svg"}));
}

TEST_F(Svg, StopsALayoutThatOutlivesItsBudget) {
  const std::string file = dir_ + "/slow.svg";
  EXPECT_EQ(render_svg(slow_picture(), file, std::chrono::seconds(0)),
            "Graphviz could not lay it out within 0 s; --dot writes the picture for another "
            "layout tool");
  EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(Svg, TheLayoutDoesNotOutliveItsCaller) {
  const pid_t caller = fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    render_svg(slow_picture(), dir_ + "/slow.svg", std::chrono::seconds(60));
    _exit(0);
  }
  // Find the layout, the caller's child, then kill the caller outright.
  pid_t layout = 0;
  for (int tries = 0; tries < 500 && layout == 0; ++tries) {
    std::ifstream children("/proc/" + std::to_string(caller) + "/task/" + std::to_string(caller) +
                           "/children");
    children >> layout;
    if (layout == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(layout, 0) << "the layout never started";
  kill(caller, SIGKILL);
  waitpid(caller, nullptr, 0);
  // Gone, or a zombie waiting for whoever adopted it.
  const auto running = [layout] {
    std::ifstream stat("/proc/" + std::to_string(layout) + "/stat");
    std::string pid, name, state;
    return static_cast<bool>(stat >> pid >> name >> state) && state != "Z";
  };
  for (int tries = 0; tries < 500 && running(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(running());
}

TEST_F(Svg, SaysWhyTheFileCannotBeWritten) {
  EXPECT_EQ(render_svg("digraph g { a -> b }", dir_ + "/no/such/dir/x.svg"),
            "cannot write: No such file or directory");
}

}  // namespace

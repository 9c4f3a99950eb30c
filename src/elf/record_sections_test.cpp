#include "elf/record_sections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "io/input_format.h"
#include "io/record_assembly.h"
#include "testkit/program.h"
#include "testkit/scratch_directory.h"

namespace {

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A payload of one unit with one function of two blocks named `name`.
std::string payload(std::string_view source, std::string_view name) {
  const auto names = std::make_shared<NameTable>();
  FunctionGraph f;
  f.names = names;
  f.name = names->intern(name);
  f.graph = {2, {{1, 2}}};
  f.blocks = {names->intern("ENTRY"), names->intern("EXIT")};
  GraphRecordWriter writer({"test", "cfg", "/d", source});
  writer.add(f);
  return writer.finish();
}

struct Collected : RecordSink {
  void unit(const RecordedUnit& u) override { text += "unit " + std::string(u.source) + "\n"; }
  void function(FunctionGraph&& f) override { text += " " + std::string(f.name) + "\n"; }
  void function_failed(std::string_view, const InputError& why) override {
    text += std::string(" failed: ") + why.what() + "\n";
  }
  void payload_failed(const InputError& why) override {
    text += std::string("payload failed: ") + why.what() + "\n";
  }
  std::string text;
};

struct Read {
  size_t sections;
  std::string text;
};

Read read(const std::string& file) {
  Collected c;
  const size_t sections = read_record_sections(file_text(file), c);
  return {sections, c.text};
}

// Objects whose section the assembler made from the payload's directives;
// the tools that bundle and link them keep each object's section whole.
class RecordSections : public testing::Test {
 protected:
  void SetUp() override {
    if (shell("command -v gcc >/dev/null && command -v ar >/dev/null") != 0) {
      GTEST_SKIP() << "no gcc or ar";
    }
    // Every byte value, in a name, through the assembler's string escapes.
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    object("a", payload("a.c", "f") + payload("a2.c", every_byte));
    object("b", payload("b.c", "g"));
    scratch_.write("main.c", "int main(void) { return 0; }\n");
    ASSERT_EQ(shell("cd " + dir_ + " && gcc -c main.c -o plain.o"), 0);
  }

  void object(const std::string& name, const std::string& bytes, const std::string& as = "") {
    scratch_.write(name + ".s",
                   record_section_assembly(bytes) + ".section .note.GNU-stack,\"\",%progbits\n");
    ASSERT_EQ(shell("cd " + dir_ + " && " + (as.empty() ? "gcc -c" : as) + " " + name + ".s -o " +
                    name + ".o"),
              0);
  }

  ScratchDirectory scratch_;
  const std::string& dir_ = scratch_.path();
  const std::string every_byte_text_ = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
  }();
};

TEST_F(RecordSections, ReadsObjectsArchivesProgramsAndLibraries) {
  const std::string a = "unit a.c\n f\nunit a2.c\n " + every_byte_text_ + "\n",
                    b = "unit b.c\n g\n";
  EXPECT_EQ(read(dir_ + "/a.o").text, a);
  EXPECT_EQ(read(dir_ + "/a.o").sections, 1u);
  // An archive's members in order, a member that is no object passed over.
  scratch_.write("notes.txt", "not an object\n");
  ASSERT_EQ(shell("cd " + dir_ + " && ar rc lib.a a.o notes.txt plain.o b.o"), 0);
  EXPECT_EQ(read(dir_ + "/lib.a").text, a + b);
  EXPECT_EQ(read(dir_ + "/lib.a").sections, 2u);
  // A linker concatenates the objects' sections into one.
  ASSERT_EQ(shell("cd " + dir_ + " && gcc main.c b.o a.o -o program"), 0);
  EXPECT_EQ(read(dir_ + "/program").text, b + a);
  EXPECT_EQ(read(dir_ + "/program").sections, 1u);
  ASSERT_EQ(shell("cd " + dir_ + " && gcc -shared a.o b.o -o library.so"), 0);
  EXPECT_EQ(read(dir_ + "/library.so").text, a + b);
  // A 32-bit object, when the assembler makes one.
  if (shell("cd " + dir_ + " && as --32 /dev/null -o /dev/null 2>/dev/null") == 0) {
    object("b32", payload("b.c", "g"), "as --32");
    EXPECT_EQ(read(dir_ + "/b32.o").text, b);
  }
}

// Without the section there is nothing to read, and that is no error here:
// the caller says what it means.
TEST_F(RecordSections, FindsNoneWhereNoneWasMadeOrItWasStripped) {
  EXPECT_EQ(read(dir_ + "/plain.o").sections, 0u);
  ASSERT_EQ(shell("cd " + dir_ + " && ar rc plain.a plain.o && objcopy -R .isomorfismo a.o s.o"),
            0);
  EXPECT_EQ(read(dir_ + "/plain.a").sections, 0u);
  EXPECT_EQ(read(dir_ + "/s.o").sections, 0u);
  EXPECT_EQ(read(dir_ + "/s.o").text, "");
}

// A bad payload is said, naming its member, and the rest of the file read;
// a file libelf cannot read is an error.
TEST_F(RecordSections, SaysWhatCannotBeRead) {
  object("bad", payload("c.c", "h").substr(0, 20));
  ASSERT_EQ(shell("cd " + dir_ + " && ar rc mixed.a bad.o b.o"), 0);
  EXPECT_EQ(read(dir_ + "/mixed.a").text,
            "payload failed: member bad.o: byte 0: a payload of 42 bytes, of which 8 are "
            "there\nunit b.c\n g\n");
  const std::string object_bytes = file_text(dir_ + "/b.o");
  Collected c;
  for (const size_t size : {size_t{4}, size_t{40}, object_bytes.size() / 2}) {
    EXPECT_THROW(read_record_sections(std::string_view(object_bytes).substr(0, size), c),
                 InputError)
        << size;
  }
  ASSERT_EQ(shell("cd " + dir_ + " && ar rcT thin.a b.o"), 0);
  EXPECT_THROW(read(dir_ + "/thin.a"), InputError);
  EXPECT_EQ(detect_format(object_bytes), InputFormat::kElf);
  EXPECT_EQ(detect_format(file_text(dir_ + "/mixed.a")), InputFormat::kElf);
  EXPECT_EQ(detect_format(file_text(dir_ + "/thin.a")), InputFormat::kElf);
}

}  // namespace

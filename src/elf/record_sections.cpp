#include "elf/record_sections.h"

#include <gelf.h>
#include <libelf.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr std::string_view kThinArchiveMagic = "!<thin>\n";

std::string elf_message() {
  const char* message = elf_errmsg(-1);
  return message != nullptr ? message : "no reason given";
}

// libelf asks once for the version of ELF its caller speaks; the answer
// holds for the process.
void start_libelf() {
  static const unsigned known = elf_version(EV_CURRENT);
  if (known == EV_NONE) throw InputError("libelf does not read this version of ELF");
}

// An Elf handle, ended by its owner.
class ElfHandle {
 public:
  explicit ElfHandle(Elf* elf) : elf_(elf) {}
  ElfHandle(const ElfHandle&) = delete;
  ElfHandle& operator=(const ElfHandle&) = delete;
  ~ElfHandle() {
    if (elf_ != nullptr) elf_end(elf_);
  }
  Elf* get() const { return elf_; }

 private:
  Elf* elf_;
};

// Says where a fault lies: in which member of an archive.
class MemberSink : public RecordSink {
 public:
  MemberSink(RecordSink& sink, std::string member) : sink_(sink), member_(std::move(member)) {}
  void unit(const RecordedUnit& unit) override { sink_.unit(unit); }
  void function(FunctionGraph&& f) override { sink_.function(std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    sink_.function_failed(name, why);
  }
  void payload_failed(const InputError& why) override { sink_.payload_failed(placed(why)); }
  InputError placed(const InputError& why) const {
    return member_.empty() ? why : InputError("member " + member_ + ": " + why.detail());
  }

 private:
  RecordSink& sink_;
  std::string member_;
};

// The record sections of one ELF file; throws InputError for a file libelf
// cannot read.
size_t read_elf(Elf* elf, MemberSink& sink) {
  // libelf takes section headers beyond the end of a file cut short for
  // no sections at all, which would read as a file built without a plugin.
  GElf_Ehdr file_header;
  size_t size = 0;
  if (gelf_getehdr(elf, &file_header) == nullptr || elf_rawfile(elf, &size) == nullptr) {
    throw InputError("libelf: " + elf_message());
  }
  const uint64_t headers_end =
      file_header.e_shoff + uint64_t{file_header.e_shnum} * file_header.e_shentsize;
  if (file_header.e_shoff > size || headers_end > size) {
    throw InputError("the file is cut short: its section headers end at byte " +
                     std::to_string(headers_end) + ", after its end at byte " +
                     std::to_string(size));
  }
  size_t names = 0;
  if (elf_getshdrstrndx(elf, &names) != 0) throw InputError("libelf: " + elf_message());
  size_t found = 0;
  for (Elf_Scn* section = elf_nextscn(elf, nullptr); section != nullptr;
       section = elf_nextscn(elf, section)) {
    GElf_Shdr header;
    if (gelf_getshdr(section, &header) == nullptr) throw InputError("libelf: " + elf_message());
    const char* name = elf_strptr(elf, names, header.sh_name);
    // A section kept only as a header (objcopy --only-keep-debug) holds nothing.
    if (name == nullptr || name != kRecordSection || header.sh_type == SHT_NOBITS) continue;
    ++found;
    const Elf_Data* data = elf_rawdata(section, nullptr);
    if (data == nullptr) {
      sink.payload_failed(InputError("libelf: " + elf_message()));
      continue;
    }
    const std::string_view bytes(static_cast<const char*>(data->d_buf), data->d_size);
    try {
      read_graph_records(bytes, sink);
    } catch (const InputError& e) {
      sink.payload_failed(e);
    }
  }
  return found;
}

}  // namespace

size_t read_record_sections(std::string_view bytes, RecordSink& sink) {
  if (bytes.substr(0, kThinArchiveMagic.size()) == kThinArchiveMagic) {
    throw InputError(
        "a thin archive holds only the names of its members: read the objects it names");
  }
  start_libelf();
  // libelf reads the image in place and writes nothing to it.
  const ElfHandle file(elf_memory(const_cast<char*>(bytes.data()), bytes.size()));
  if (file.get() == nullptr) throw InputError("libelf: " + elf_message());
  if (elf_kind(file.get()) == ELF_K_ELF) {
    MemberSink whole(sink, "");
    return read_elf(file.get(), whole);
  }
  if (elf_kind(file.get()) != ELF_K_AR) throw InputError("neither an ELF file nor an archive");
  size_t found = 0;
  // A member is read from the image in memory, not from a file descriptor.
  Elf_Cmd next = ELF_C_READ_MMAP;
  for (;;) {
    const ElfHandle member(elf_begin(-1, next, file.get()));
    if (member.get() == nullptr) break;
    // The member's header, read before elf_next moves the archive on.
    const Elf_Arhdr* header = elf_getarhdr(member.get());
    MemberSink placed(sink,
                      header != nullptr && header->ar_name != nullptr ? header->ar_name : "?");
    next = elf_next(member.get());
    if (elf_kind(member.get()) != ELF_K_ELF) continue;
    try {
      found += read_elf(member.get(), placed);
    } catch (const InputError& e) {
      sink.payload_failed(placed.placed(e));
    }
    if (next == ELF_C_NULL) break;
  }
  return found;
}

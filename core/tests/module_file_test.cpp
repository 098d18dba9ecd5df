#include "core/base/module_file.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "core/base/program_files.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The record at `offset` of `bytes`, changed by `edit`.
template <class Record>
void edit_at(std::string& bytes, std::size_t offset, const std::function<void(Record&)>& edit) {
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof(Record));
  edit(record);
  std::memcpy(bytes.data() + offset, &record, sizeof(Record));
}

Elf64_Ehdr elf_header(const std::string& bytes) {
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof(header));
  return header;
}

// Where the segment that ends last ends in the file.
std::uint64_t end_of_segments(const std::string& bytes) {
  const Elf64_Ehdr header = elf_header(bytes);
  std::uint64_t end = 0;
  for (std::size_t index = 0; index < header.e_phnum; ++index) {
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + index * sizeof(Elf64_Phdr),
                sizeof(segment));
    end = std::max(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

using Bytes = std::function<void(std::string&)>;

// A module's file made from the test module's bytes changed by `change`.
std::function<void(const std::filesystem::path&)> module_bytes(Bytes change) {
  return [change](const std::filesystem::path& path) {
    std::string bytes = file_bytes(program_files_directory() / "marrowin_test_module.so");
    change(bytes);
    write_bytes(path, bytes);
  };
}

// Whatever stands in a module's place that the loader must never see, each
// refused with the same sentence, without waiting and without loading it.
TEST(ModuleFile, ADamagedModuleIsRefusedWithOneSentence) {
  const struct {
    std::string_view what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"an empty file", [](const auto& path) { write_bytes(path, ""); }},
      {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }},
      {"text", [](const auto& path) { write_bytes(path, "not a module\n"); }},
      {"cut within its header", module_bytes([](auto& bytes) { bytes.resize(40); })},
      {"cut within its last segment",
       module_bytes([](auto& bytes) { bytes.resize(end_of_segments(bytes) - 1); })},
      {"cut within its section table",
       module_bytes([](auto& bytes) { bytes.resize(bytes.size() - 1); })},
      {"a 32-bit ELF file", module_bytes([](auto& bytes) { bytes[EI_CLASS] = ELFCLASS32; })},
      {"its segment table past its end", module_bytes([](auto& bytes) {
         const std::uint64_t size = bytes.size();
         edit_at<Elf64_Ehdr>(bytes, 0, [size](Elf64_Ehdr& header) { header.e_phoff = size; });
       })},
      {"a segment whose end overflows", module_bytes([](auto& bytes) {
         edit_at<Elf64_Phdr>(bytes, elf_header(bytes).e_phoff, [](Elf64_Phdr& segment) {
           segment.p_offset = std::numeric_limits<std::uint64_t>::max();
         });
       })},
      // Whole and of this build, but its note names the test module's file.
      {"another module of this build", module_bytes([](auto&) {})},
  };
  const testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = folder.path() / ("marrowin_" + std::string(c.what) + ".so");
    c.make(path);
    const auto opened = open_module_file(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "The module " + path.string() + " is damaged: reinstall Marrowin");
  }
}

TEST(ModuleFile, AWholeModuleOfThisBuildOpens) {
  const testing::TempFolder folder;
  const auto path = folder.path() / "marrowin_test_module.so";
  module_bytes([](auto&) {})(path);
  const auto opened = open_module_file(path);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_TRUE(*opened);
}

}  // namespace
}  // namespace marrowin

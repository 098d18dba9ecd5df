#include "core/base/elf_note.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "core/base/unique_fd.h"

namespace marrowin {
namespace {

// Bounds that no file of the program comes near; a larger table or note
// segment is not one of ours.
constexpr std::size_t kMaxSegments = 256;
constexpr std::size_t kMaxNoteSegmentBytes = 64 * 1024;

std::error_code last_system_error() {
  return {errno, std::system_category()};
}

// `size` bytes at `offset`, or fewer when the file ends first.
Result<std::string, std::error_code> read_at(int fd, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Err{last_system_error()};
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// The record at `offset`, copied out so that no alignment is assumed; none
// when the bytes end before it does.
template <class Record>
std::optional<Record> record_at(std::string_view bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(Record))
    return std::nullopt;
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof(Record));
  return record;
}

bool is_native_elf64(const Elf64_Ehdr& header) {
  const unsigned char native_order =
      std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == native_order &&
         header.e_phentsize == sizeof(Elf64_Phdr) && header.e_phnum <= kMaxSegments;
}

std::size_t padded(std::size_t size, std::size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

// Names and descriptors are padded to the segment's alignment: 4 bytes, or
// 8 in the segments that GNU property notes have to themselves.
std::optional<std::string> note_in(std::string_view segment, std::size_t alignment,
                                   std::string_view owner, std::uint32_t type) {
  for (std::size_t at = 0;;) {
    const auto header = record_at<Elf64_Nhdr>(segment, at);
    if (!header)
      return std::nullopt;
    const std::size_t name_at = at + sizeof(Elf64_Nhdr);
    const std::size_t descriptor_at = name_at + padded(header->n_namesz, alignment);
    const std::size_t next = descriptor_at + padded(header->n_descsz, alignment);
    if (next > segment.size())
      return std::nullopt;
    // The owner's name is stored with its terminating NUL.
    const std::string_view name = segment.substr(name_at, header->n_namesz);
    if (header->n_type == type && name.size() == owner.size() + 1 && name.starts_with(owner) &&
        name.back() == '\0') {
      return std::string(segment.substr(descriptor_at, header->n_descsz));
    }
    at = next;
  }
}

}  // namespace

Result<std::optional<std::string>, std::error_code> read_elf_note(const std::filesystem::path& file,
                                                                  std::string_view owner,
                                                                  std::uint32_t type) {
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd)
    return Err{last_system_error()};
  const std::string head = TRY(read_at(fd.get(), 0, sizeof(Elf64_Ehdr)));
  const auto header = record_at<Elf64_Ehdr>(head, 0);
  if (!header || !is_native_elf64(*header))
    return std::optional<std::string>{};
  const std::string segments =
      TRY(read_at(fd.get(), header->e_phoff, header->e_phnum * sizeof(Elf64_Phdr)));
  for (std::size_t index = 0; index < header->e_phnum; ++index) {
    const auto segment = record_at<Elf64_Phdr>(segments, index * sizeof(Elf64_Phdr));
    if (!segment)
      break;
    if (segment->p_type != PT_NOTE || segment->p_filesz > kMaxNoteSegmentBytes)
      continue;
    const std::string notes = TRY(read_at(fd.get(), segment->p_offset, segment->p_filesz));
    if (auto descriptor = note_in(notes, segment->p_align == 8 ? 8 : 4, owner, type))
      return descriptor;
  }
  return std::optional<std::string>{};
}

}  // namespace marrowin

#include "core/base/elf_note.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace marrowin {
namespace {

// Bounds that no file of the program comes near; a larger table or note
// segment is not one of ours.
constexpr std::size_t kMaxSegments = 256;
constexpr std::size_t kMaxNoteSegmentBytes = 64 * 1024;

ElfReadError damaged() {
  return {ElfReadError::Kind::Damaged, {}};
}

ElfReadError last_system_error() {
  return {ElfReadError::Kind::System, {errno, std::system_category()}};
}

// Whether `length` bytes at `offset` lie within a file of `size` bytes,
// without overflowing on offsets that a damaged file may hold.
bool lies_within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

// `size` bytes at `offset`, which the caller found within the file; a file
// that has become shorter since is damaged.
Result<std::string, ElfReadError> read_at(int fd, std::uint64_t offset, std::size_t size) {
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
      return Err{damaged()};
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// The record at `offset`, copied out so that no alignment is assumed.
template <class Record>
Record record_at(std::string_view bytes, std::size_t offset) {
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

// The linker writes the section table last, so a file cut anywhere after its
// segments still loses the end of that table.
bool section_table_within(const Elf64_Ehdr& header, std::uint64_t size) {
  if (header.e_shnum == 0)
    return true;
  return header.e_shentsize == sizeof(Elf64_Shdr) &&
         lies_within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), size);
}

std::size_t padded(std::size_t size, std::size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

// Names and descriptors are padded to the segment's alignment: 4 bytes, or
// 8 in the segments that GNU property notes have to themselves.
std::optional<std::string> note_in(std::string_view segment, std::size_t alignment,
                                   std::string_view owner, std::uint32_t type) {
  for (std::size_t at = 0; lies_within(at, sizeof(Elf64_Nhdr), segment.size());) {
    const auto header = record_at<Elf64_Nhdr>(segment, at);
    const std::size_t name_at = at + sizeof(Elf64_Nhdr);
    const std::size_t descriptor_at = name_at + padded(header.n_namesz, alignment);
    const std::size_t next = descriptor_at + padded(header.n_descsz, alignment);
    if (next > segment.size())
      return std::nullopt;
    // The owner's name is stored with its terminating NUL.
    const std::string_view name = segment.substr(name_at, header.n_namesz);
    if (header.n_type == type && name.size() == owner.size() + 1 && name.starts_with(owner) &&
        name.back() == '\0') {
      return std::string(segment.substr(descriptor_at, header.n_descsz));
    }
    at = next;
  }
  return std::nullopt;
}

}  // namespace

Result<std::optional<std::string>, ElfReadError> read_elf_note(int fd, std::string_view owner,
                                                               std::uint32_t type) {
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return Err{last_system_error()};
  if (!S_ISREG(info.st_mode))
    return Err{damaged()};
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size < sizeof(Elf64_Ehdr))
    return Err{damaged()};
  const std::string head = TRY(read_at(fd, 0, sizeof(Elf64_Ehdr)));
  const auto header = record_at<Elf64_Ehdr>(head, 0);
  const std::uint64_t segments_size = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!is_native_elf64(header) || !lies_within(header.e_phoff, segments_size, size) ||
      !section_table_within(header, size)) {
    return Err{damaged()};
  }
  const std::string segments = TRY(read_at(fd, header.e_phoff, segments_size));
  // Every segment is checked before any note is read: the loader maps them
  // all, and one that runs past the end faults whoever touches it.
  std::optional<std::string> found;
  for (std::size_t index = 0; index < header.e_phnum; ++index) {
    const auto segment = record_at<Elf64_Phdr>(segments, index * sizeof(Elf64_Phdr));
    if (!lies_within(segment.p_offset, segment.p_filesz, size))
      return Err{damaged()};
    if (found || segment.p_type != PT_NOTE || segment.p_filesz > kMaxNoteSegmentBytes)
      continue;
    const std::string notes = TRY(read_at(fd, segment.p_offset, segment.p_filesz));
    found = note_in(notes, segment.p_align == 8 ? 8 : 4, owner, type);
  }
  return found;
}

}  // namespace marrowin

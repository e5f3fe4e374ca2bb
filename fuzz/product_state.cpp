#include "product_state.h"

#include <elf.h>
#include <link.h>
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace korvenal::fuzz {
namespace {

// Whether a mangled name belongs to the product: namespace korvenal, a local
// static of one of its functions, or the guard of such a static, and not the
// fuzz targets' own namespace.
//   _ZN8korvenal12_GLOBAL__N_19rowBlocksE   -> yes
//   _ZZN8korvenal9runTablesEvE6tables      -> yes
//   _ZN8korvenal4fuzz12_GLOBAL__N_15pathsE -> no
bool isProductName(std::string_view name) {
  if (!name.starts_with("_Z")) return false;
  name.remove_prefix(2);
  if (name.starts_with("GV")) name.remove_prefix(2);
  if (name.starts_with("Z")) name.remove_prefix(1);
  if (!name.starts_with("N8korvenal")) return false;
  name.remove_prefix(10);
  return !name.starts_with("4fuzz");
}

// Where the executable lies in memory (it is position-independent): the
// distance from its link addresses, and the part that is made read-only once
// relocated (constant tables that hold pointers), which nothing can change.
struct Layout {
  std::uintptr_t bias = 0;
  std::uintptr_t readOnlyFrom = 0;
  std::uintptr_t readOnlyTo = 0;
};

Layout executableLayout() {
  Layout layout;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* into) {
        auto& found = *static_cast<Layout*>(into);
        found.bias = info->dlpi_addr;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_GNU_RELRO) continue;
          found.readOnlyFrom = info->dlpi_addr + segment.p_vaddr;
          found.readOnlyTo = found.readOnlyFrom + segment.p_memsz;
        }
        return 1;  // the first object is the executable
      },
      &layout);
  return layout;
}

std::vector<char> executableBytes() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
const T* at(const std::vector<char>& file, std::uint64_t offset) {
  if (offset + sizeof(T) > file.size()) return nullptr;
  return reinterpret_cast<const T*>(file.data() + offset);
}

}  // namespace

bool ProductState::capture(std::string& problem) {
  const std::vector<char> file = executableBytes();
  const auto* header = at<Elf64_Ehdr>(file, 0);
  if (header == nullptr || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != ELFCLASS64) {
    problem = "the executable is not a 64-bit ELF file";
    return false;
  }
  const auto section = [&](std::uint64_t index) {
    return at<Elf64_Shdr>(file, header->e_shoff + index * header->e_shentsize);
  };
  const Elf64_Shdr* symbols = nullptr;
  for (std::uint64_t i = 0; i < header->e_shnum && symbols == nullptr; ++i) {
    const Elf64_Shdr* candidate = section(i);
    if (candidate != nullptr && candidate->sh_type == SHT_SYMTAB) symbols = candidate;
  }
  const Elf64_Shdr* names = symbols == nullptr ? nullptr : section(symbols->sh_link);
  if (symbols == nullptr || names == nullptr) {
    problem = "the executable has no symbol table (was it stripped?)";
    return false;
  }

  const Layout layout = executableLayout();
  for (std::uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols->sh_size;
       offset += sizeof(Elf64_Sym)) {
    const auto* symbol = at<Elf64_Sym>(file, symbols->sh_offset + offset);
    if (symbol == nullptr || ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT || symbol->st_size == 0) continue;
    if (symbol->st_shndx == SHN_UNDEF || symbol->st_shndx >= SHN_LORESERVE) continue;
    const Elf64_Shdr* home = section(symbol->st_shndx);
    if (home == nullptr || (home->sh_flags & SHF_WRITE) == 0 || (home->sh_flags & SHF_TLS) != 0) continue;
    if (names->sh_offset + symbol->st_name >= file.size()) continue;
    if (!isProductName(file.data() + names->sh_offset + symbol->st_name)) continue;

    const std::uintptr_t start = layout.bias + symbol->st_value;
    if (start >= layout.readOnlyFrom && start < layout.readOnlyTo) continue;
    auto* address = reinterpret_cast<unsigned char*>(start);
    std::size_t size = symbol->st_size;
    // Under AddressSanitizer a global may be followed by its poisoned guard
    // bytes: keep to the part the program may touch.
    if (const void* poisoned = __asan_region_is_poisoned(address, size)) {
      size = static_cast<std::size_t>(static_cast<const unsigned char*>(poisoned) - address);
    }
    if (size == 0) continue;
    pieces_.push_back({address, size, bytes_.size()});
    bytes_.insert(bytes_.end(), address, address + size);
  }
  if (pieces_.empty()) {
    problem = "no writable global of the product found in the symbol table";
    return false;
  }
  return true;
}

void ProductState::restore() const {
  for (const Piece& piece : pieces_) std::memcpy(piece.address, bytes_.data() + piece.offset, piece.size);
}

}  // namespace korvenal::fuzz

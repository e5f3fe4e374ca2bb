// Every piece of state the product keeps between calls lives in its writable
// globals (the run's tables, the units, the console, the failure path, the
// active system seam), all in namespace korvenal. `ProductState` copies them
// once, before the first run, and puts the copy back before each run, so that
// every run starts as the first one in a fresh process did.
//
// The globals are found by name in the executable's own symbol table: every
// writable data object whose mangled name lies in namespace korvenal, apart
// from the fuzz targets' own namespace korvenal::fuzz. A global added to the
// product later is found the same way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvenal::fuzz {

class ProductState {
 public:
  // Reads the symbol table and copies the globals; false (with `problem` set)
  // when the table cannot be read or holds no global of the product.
  bool capture(std::string& problem);
  // Puts every captured global back as it was.
  void restore() const;
  std::size_t globalCount() const { return pieces_.size(); }
  std::size_t byteCount() const { return bytes_.size(); }

 private:
  struct Piece {
    unsigned char* address;
    std::size_t size;
    std::size_t offset;  // into bytes_
  };
  std::vector<Piece> pieces_;
  std::vector<unsigned char> bytes_;
};

}  // namespace korvenal::fuzz

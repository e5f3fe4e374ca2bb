// The branches of the isotherms found so far, kept in a file of the
// temporary folder until every FILE is read (the table fields, and so the
// thinning, may depend on the last isotherm), so that memory holds one
// isotherm's rows at a time. Written and read back in order, in blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/isotherm.h"
#include "runtime/os.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::import {

class BranchStore {
 public:
  explicit BranchStore(os::Os& system);
  ~BranchStore();
  BranchStore(const BranchStore&) = delete;
  BranchStore& operator=(const BranchStore&) = delete;

  // Makes the file; the system's reason when it cannot.
  os::Status create(const std::string& path);
  os::Status add(std::int32_t isotherm, const std::vector<BranchPoint>& points);
  // Writes what is left and reads from the file's start from now on.
  os::Status rewind();
  // The next branch in the order added, into `isotherm` and `points`; End
  // after the last; Failed when a read fails or the file ends before the
  // last branch added is read back whole.
  enum class Read { Branch, End, Failed };
  Read next(std::int32_t& isotherm, std::vector<BranchPoint>& points);
  // Closes and removes the file.
  void remove();

 private:
  os::Status put(const unsigned char* bytes, std::size_t count);
  os::Status flush();
  Read take(unsigned char* bytes, std::size_t count);

  static constexpr std::size_t BlockSize = 64 * 1024;
  os::Os& system;
  std::string name;
  os::Handle handle = os::InvalidHandle;    // while writing
  std::optional<RegularFileReader> reader;  // after rewind
  std::unique_ptr<unsigned char[]> block;
  std::size_t used = 0;      // bytes in the block: to write, or read and not yet taken
  std::size_t position = 0;  // next byte to take, when reading
  std::int64_t added = 0;    // branches written, all of which must come back
  std::int64_t taken = 0;    // branches read back
};

}  // namespace korvenal::import
